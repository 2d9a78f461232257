// Hostile files given to the game as a player or a tool would: each must end in a message that
// names the file and the place in it, with exit code 1 (scene, step) or 2 (options, script),
// never in an abort or a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "tests/app/child_process.h"

namespace rodovia {
namespace {

using nlohmann::json;
using testing::freshDir;
using testing::readFile;
using testing::runGame;

// Binary mode writes the bytes exactly as given, which the cases with \\xff and \\xfe inside a
// string depend on.
void writeText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A small scene with a label, a speedometer (int and enum fields) and a speaker.
const char* kScene = R"({"objects": [
  {"id": "label", "components": [{"type": "Text", "text": "hi"}]},
  {"id": "meter", "components": [{"type": "SpeedOMeter", "speedText": "label"}]},
  {"id": "cone"},
  {"id": "speaker", "components": [{"type": "AudioSourceGetSpectrumDataExample",
                                    "speaker": "cone"}]}
]})";

// One run of the game and what it should give. run() reads only the scene and script; the code and
// message are for the caller to compare. As an empty script means no script, a script file of zero
// bytes cannot be described by a Case.
struct Case {
    const char* name;
    std::string scene;   // the scene file's text (empty: kScene)
    std::string script;  // the script file's text (empty: no script)
    int code;
    std::string message;  // found in the output
};

// Gives each test its own working folder and one way to run the game on a scene and a script. The
// cleanup sits in TearDown and not at the end of each test because a failed ASSERT leaves the test
// body early, while TearDown still runs.
class HostileFiles : public ::testing::Test {
  protected:
    // The folder's name depends only on the process, so the tests of one process reuse the same
    // path; freshDir empties it each time.
    void SetUp() override { dir_ = freshDir("hostile"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs the game on the case's files; returns the exit code and leaves the output in out_.
    int run(const Case& c, std::vector<std::string> extra = {}) {
        // Written anew for every run, since the case before may have left a broken scene here. A
        // script.json left behind does not matter: it is read only when --script is passed below.
        writeText(dir_ / "scene.json", c.scene.empty() ? kScene : c.scene);
        std::vector<std::string> args = {"--headless", "--quiet", "--prefs",
                                         ":memory:",   "--scene", (dir_ / "scene.json").string()};
        if (!c.script.empty()) {
            writeText(dir_ / "script.json", c.script);
            args.push_back("--script");
            args.push_back((dir_ / "script.json").string());
        }
        // Extra options go last, after the scene and any script; the long-frame test adds its
        // --dump this way.
        args.insert(args.end(), extra.begin(), extra.end());
        const std::string log = (dir_ / "out.log").string();
        // A child killed by a signal gives a negative code, for instance -6 for SIGABRT or -11 for
        // SIGSEGV on Linux. No case expects one, so a crash can never pass for a refusal.
        const int code = runGame(args, log);
        // Read whatever the code was, so that a failing case can show what the game said.
        out_ = readFile(log);
        return code;
    }

    std::filesystem::path dir_;
    std::string out_;
};

TEST_F(HostileFiles, ScenesAndScriptsAreRefusedWithTheFileAndThePlace) {
    // Each row below gives a name, the scene, the script, the exit code and a piece of the
    // message. The column in a message counts from 1 and is where the parser stopped: here 1e400
    // fills columns 39 to 43, and 43 is reported. In the deep nesting row the outer object is
    // level 1 and 12 characters long before the first bracket, so the 256th bracket, at column 12
    // + 256 = 268, opens level 257.
    const std::string overflowScene = R"({"objects": [{"id": "a", "position": [1e400, 0, 0]}]})";
    const Case cases[] = {
        // Numbers beyond double's range.
        {"huge number in a scene", overflowScene, "", 1,
         "scene.json: not valid JSON: line 1, column 43: number overflow parsing '1e400'"},
        {"huge number in a script", "", R"([{"frames": 1, "dt": 1e400}])", 2,
         "script.json: not valid JSON: line 1, column 26: number overflow parsing '1e400'"},
        // Steps of the wrong type pass no more.
        {"activate with a text flag", "", R"([{"activate": "label", "active": "no"}])", 2,
         "step 1 (activate): active: expected true or false"},
        {"pointer with a number held", "", R"([{"pointer": true, "held": 1}])", 2,
         "step 1 (pointer): unknown key 'held'"},
        {"pointer not a flag", "", R"([{"pointer": "down"}])", 2,
         "step 1 (pointer): pointer: expected true or false"},
        {"call with a number component", "",
         R"([{"call": "label", "component": 5, "operation": "x"}])", 2,
         "step 1 (call): component: expected a string"},
        {"call with a number operation", "",
         R"([{"call": "label", "component": "Text", "operation": []}])", 2,
         "step 1 (call): operation: expected a string"},
        {"set with a number component", "",
         R"([{"set": "label", "component": 1, "field": "text", "value": 1}])", 2,
         "step 1 (set): component: expected a string"},
        {"set with a number field", "",
         R"([{"set": "label", "component": "Text", "field": 1, "value": 1}])", 2,
         "step 1 (set): field: expected a string"},
        {"setStatic with a number field", "",
         R"([{"setStatic": "DataGame", "field": 2, "value": 1}])", 2,
         "step 1 (setStatic): field: expected a string"},
        {"move to a huge place", "", R"([{"move": "label", "position": [1e39, 0, 0]}])", 2,
         "step 1 (move): position: [0]: number 1e+39 is beyond the range of a float"},
        {"axis beyond a float", "", R"([{"axis": "Mouse X", "value": -1e39}])", 2,
         "step 1 (axis): value: number -1e+39 is beyond the range of a float"},
        {"missing key", "", R"([{"set": "label", "component": "Text", "value": 1}])", 2,
         "step 1 (set): missing key 'field'"},
        // Frames: a documented longest frame and most frames in a step.
        {"a frame of a day", "", R"([{"frames": 1, "dt": 100000}])", 2,
         "step 1 (frames): dt: expected seconds 0 to 60"},
        {"frames without end", "", R"([{"frames": 9200000000000000000}])", 2,
         "step 1 (frames): frames: expected a whole number of frames 0 to 1000000"},
        {"time running wild", "", R"([{"timeScale": 1e30}])", 2,
         "step 1 (timeScale): timeScale: expected a number 0 to 100"},
        // Field values beyond their type or their meaning.
        {"float field beyond a float", "",
         R"([{"set": "speaker", "component": "AudioSourceGetSpectrumDataExample",
              "field": "minFreq", "value": 1e39}])",
         1, "minFreq: number 1e+39 is beyond the range of a float"},
        {"speaker band width beyond a float", "",
         R"([{"set": "speaker", "component": "AudioSourceGetSpectrumDataExample",
              "field": "fidelity", "value": 1e39}])",
         1, "fidelity: number 1e+39 is beyond the range of a float"},
        {"speaker band width outside its range",
         R"({"objects": [{"id": "cone"}, {"id": "s", "components": [
             {"type": "AudioSourceGetSpectrumDataExample", "speaker": "cone", "fidelity": 0}]}]})",
         "", 1, "$.objects[1].components[0].fidelity: must be 1 to 100, got 0"},
        {"speaker band width just past its range", "",
         R"([{"set": "speaker", "component": "AudioSourceGetSpectrumDataExample",
              "field": "fidelity", "value": 1e38}])",
         1, "fidelity: must be 1 to 100, got 9.99999968e+37"},
        {"speaker band width too small to show", "",
         R"([{"set": "speaker", "component": "AudioSourceGetSpectrumDataExample",
              "field": "fidelity", "value": 1e-45}])",
         1, "fidelity: must be 1 to 100, got 1.40129846e-45"},
        {"spectrum size not a power of two",
         R"({"objects": [{"id": "s", "components": [
             {"type": "AudioSourceGetSpectrumDataExample", "nSamples": 1000}]}]})",
         "", 1, "nSamples: must be a power of two 64 to 8192, got 1000"},
        {"band count beyond reason",
         R"({"objects": [{"id": "s", "components": [
             {"type": "AudioSourceGetSpectrumDataExample", "samplesLength": 2000000000}]}]})",
         "", 1, "samplesLength: must be 0 to 10000"},
        {"font size beyond reason",
         R"({"objects": [{"id": "a", "components": [{"type": "Text", "fontSize": 100000}]}]})", "",
         1, "$.objects[0].components[0].fontSize: must be 0 to 1000, got 100000"},
        {"line rounding beyond reason",
         R"({"objects": [{"id": "a", "components": [
             {"type": "LineRenderer", "numCornerVertices": 2000000000}]}]})",
         "", 1, "numCornerVertices: must be 0 to 90, got 2000000000"},
        {"layer that would wrap to 0", R"({"objects": [{"id": "a", "layer": 4294967296}]})", "", 1,
         "scene.json: $.objects[0].layer: must be 0 to 31"},
        {"int field that would wrap to -1",
         R"({"objects": [{"id": "a", "components": [
             {"type": "Text", "fontSize": 18446744073709551615}]}]})",
         "", 1,
         "$.objects[0].components[0].fontSize: integer 18446744073709551615 is outside "
         "-2147483648 to 2147483647"},
        {"enum field that would be cut down",
         R"({"objects": [{"id": "a", "components": [
             {"type": "SpeedOMeter", "speedUnit": 4294967297}]}]})",
         "", 1, "$.objects[0].components[0].speedUnit: integer 4294967297 is outside"},
        {"int field set to a fraction", "",
         R"([{"set": "meter", "component": "SpeedOMeter", "field": "decimalPlaces",
              "value": 1.5}])",
         1, "SpeedOMeter.decimalPlaces: expected an integer"},
        // Invalid UTF-8 is shown escaped.
        {"invalid UTF-8 in a scene", "{\"objects\": [{\"id\": \"\xff\xfe\"}]}", "", 1,
         "scene.json: not valid JSON: line 1, column 22: syntax error while parsing value - "
         "invalid string: ill-formed UTF-8 byte; "
         "last read: '\"\\xff'"},
        // Control bytes a file names are shown escaped, also where a step or a frame names them.
        {"control bytes in a step's id", "", R"([{"click": "\u001b[2Jgone"}])", 1,
         "step 1: no object with id '\\x1b[2Jgone'"},
        {"control bytes in a scene's names",
         R"({"objects": [{"id": "m\u001b[2J", "name": "\u0007bell",
                          "components": [{"type": "SpeedOMeter"}]}]})",
         R"([{"frames": 1}])", 0, "SpeedOMeter on '\\x07bell' (id m\\x1b[2J), frame tick"},
        {"a dump that goes nowhere", "", R"([{"dump": false}])", 2,
         "step 1 (dump): dump: expected a path or true"},
        {"a dump to no name", "", R"([{"dump": ""}])", 2,
         "step 1 (dump): dump: expected a path or true"},
        {"frames written as a float", "", R"([{"frames": 1e3, "dt": 0}, {"frames": 2.0}])", 0, ""},
        // Nesting deeper than any format of ours.
        {"deep nesting",
         "{\"objects\": " + std::string(100000, '[') + std::string(100000, ']') + "}", "", 1,
         "scene.json: not valid JSON: line 1, column 268: nested deeper than 256 levels"},
    };
    for (const auto& c : cases) {
        // EXPECT, not ASSERT, lets the remaining rows run after a failure. run() has filled out_
        // by the time the failure text is put together.
        EXPECT_EQ(run(c), c.code) << c.name << "\n" << out_;
        // An empty message is found in any output, so the row for frames written as floats checks
        // the exit code and the bytes only.
        EXPECT_NE(out_.find(c.message), std::string::npos)
            << c.name << "\nwanted: " << c.message << "\ngot: " << out_;
        // Nothing raw: every byte of the output is printable UTF-8 or a newline.
        EXPECT_EQ(out_.find('\xff'), std::string::npos) << c.name;
        // The cast matters where char is signed: a byte of a multi-byte UTF-8 character, such as
        // 0xC3, would be negative and look like a control byte. Tab and carriage return count as
        // control bytes here; only the newline is let through.
        for (const char b : out_) {
            EXPECT_TRUE(b == '\n' || static_cast<unsigned char>(b) >= 0x20)
                << c.name << ": control byte " << int(b) << " in the output";
        }
    }
}

// The report of each step names what the script named: escaped, as in the error lines.
TEST_F(HostileFiles, StepReportsShowControlBytesEscaped) {
    writeText(dir_ / "script.json", R"([{"press": "\u001b[2J"}, {"hold": "\u0007"}])");
    const std::string log = (dir_ / "out.log").string();
    // Calls runGame directly because it differs from run(): it uses the garage scene and leaves
    // out --quiet, as the reports of the steps are what it reads.
    ASSERT_EQ(runGame({"--headless", "--prefs", ":memory:", "--scene", "garage", "--script",
                       (dir_ / "script.json").string()},
                      log),
              0);
    const std::string out = readFile(log);
    // The doubled backslash is one backslash in the output: the four characters \\x1b must appear
    // in place of the byte.
    EXPECT_NE(out.find("pressed key \\x1b[2J"), std::string::npos) << out;
    EXPECT_NE(out.find("holding key \\x07"), std::string::npos) << out;
    for (const char b : out) {
        EXPECT_TRUE(b == '\n' || static_cast<unsigned char>(b) >= 0x20)
            << "control byte " << int(b) << " in the output";
    }
}

TEST_F(HostileFiles, AFolderOrAHugeFileIsNamedForWhatItIs) {
    // A folder with a .json name, so that neither the path's ending nor its existence gives it
    // away before the game tries to read it.
    std::filesystem::create_directories(dir_ / "folder.json");
    EXPECT_EQ(
        runGame({"--headless", "--prefs", ":memory:", "--scene", (dir_ / "folder.json").string()},
                (dir_ / "out.log").string()),
        1);
    EXPECT_NE(readFile((dir_ / "out.log").string()).find("folder.json: is a folder, not a file"),
              std::string::npos)
        << readFile((dir_ / "out.log").string());

    // Here the working folder itself is the script, so the check below looks for the reason only
    // and not for a file name.
    EXPECT_EQ(runGame({"--headless", "--prefs", ":memory:", "--script", dir_.string()},
                      (dir_ / "out.log").string()),
              2);
    EXPECT_NE(readFile((dir_ / "out.log").string()).find(": is a folder, not a file"),
              std::string::npos);

    // A sparse file of 65 MB costs no disk and is refused before it is read.
    const auto huge = dir_ / "huge.json";
    { std::ofstream(huge) << "{}"; }
    // One megabyte past the limit of 64. The file starts with valid JSON, yet the message must
    // speak of its size.
    std::filesystem::resize_file(huge, std::size_t{65} * 1024 * 1024);
    for (const char* option : {"--scene", "--script"}) {
        const int code = runGame({"--headless", "--prefs", ":memory:", option, huge.string()},
                                 (dir_ / "out.log").string());
        // The same file goes through two loaders, each with its own exit code, while the message
        // must be the same for both.
        EXPECT_EQ(code, std::string(option) == "--scene" ? 1 : 2) << option;
        EXPECT_NE(readFile((dir_ / "out.log").string())
                      .find("huge.json: is larger than 64 MB, the most a file may be here"),
                  std::string::npos)
            << readFile((dir_ / "out.log").string());
    }
}

// The values step through the ways a count can be wrong: one past the limit, a number that still
// fits 64 bits, one that fits no 64-bit integer, a negative one and an empty text. All must give
// the same message, so none may be cut down or wrapped into the valid range.
TEST_F(HostileFiles, AFrameCountBeyondTheLimitIsABadOption) {
    for (const char* frames :
         {"1000001", "9200000000000000000", "99999999999999999999", "-1", ""}) {
        EXPECT_EQ(runGame({"--headless", "--prefs", ":memory:", "--frames", frames},
                          (dir_ / "out.log").string()),
                  2)
            << frames;
        EXPECT_NE(readFile((dir_ / "out.log").string())
                      .find("--frames needs a whole number 0 to 1000000"),
                  std::string::npos)
            << frames;
    }
}

TEST_F(HostileFiles, ALongHierarchyIsRefusedAtItsDocumentedDepth) {
    // 100 000 objects, each the parent of the next.
    std::string scene = R"({"objects": [{"id": "o0"})";
    // Every parent stands before its child, so no link points forward and depth is the only thing
    // wrong. At under 40 bytes an object the text stays around 4 MB, far below the 64 MB file
    // limit that would otherwise refuse it first.
    for (int i = 1; i < 100000; ++i)
        scene += ",{\"id\": \"o" + std::to_string(i) + "\", \"parent\": \"o" +
                 std::to_string(i - 1) + "\"}";
    scene += "]}";
    // The 0 inside the braces is not the expected code, as run() does not look at it; the 1
    // outside is.
    EXPECT_EQ(run({"deep chain", scene, "", 0, ""}), 1) << out_;
    // Object 0 is level 1, so objects[1000] is level 1001, the first one too deep. The error names
    // that object and not the last of the chain.
    EXPECT_NE(out_.find("$.objects[1000].parent: the hierarchy is deeper than 1000 levels"),
              std::string::npos)
        << out_;
}

TEST_F(HostileFiles, ALongFrameCostsNoMoreThanAShortOne) {
    // The longest frame allowed, with a tone playing: the software mix renders only what the
    // spectrum can read, and the run goes on to the dump.
    const Case c{"a minute-long frame",
                 R"({"objects": [{"id": "cone"},
                     {"id": "s", "components": [{"type": "AudioSourceGetSpectrumDataExample",
                                                 "speaker": "cone"}]}]})",
                 R"([{"frames": 3, "dt": 60}, {"dump": true}])", 0, ""};
    // The path goes to the game as --dump, and the script's last step asks for a dump without
    // naming a path of its own.
    const std::string dump = (dir_ / "dump.json").string();
    EXPECT_EQ(run(c, {"--dump", dump}), 0) << out_;
    json d = json::parse(readFile(dump));
    // All three frames must have run: the long frame is neither split into more frames nor
    // dropped.
    EXPECT_EQ(d["frame"], 3);
    // 3 frames x 60 seconds = 180, so the game clock takes the whole frame length and does not
    // clamp it.
    EXPECT_DOUBLE_EQ(d["time"].get<double>(), 180.0);
}

// A broken settings file, unlike a broken scene or script, must not end the run. Four files are
// each spoiled in a way of their own, and the run must finish with code 0 and list every one of
// them in the dump's errors.
TEST_F(HostileFiles, HostileSettingsAreReportedAndTheGamePlaysOn) {
    const auto assets = dir_ / "assets";
    // A separate assets folder holds just the four spoiled files, so the real settings are neither
    // touched nor read from it.
    std::filesystem::create_directories(assets / "config");
    writeText(assets / "config" / "input.json", R"({"axes": [1e400]})");
    // With no outer object, the first bracket is level 1 and bracket 257 is the first too deep,
    // hence column 257 below.
    writeText(assets / "config" / "physics.json", std::string(5000, '[') + std::string(5000, ']'));
    writeText(assets / "config" / "ads.json", "{\"units\": \"\xff\"}");
    writeText(assets / "config" / "component_defaults.json", R"({"Text": {"fontSize": 1e400}})");
    writeText(dir_ / "scene.json", kScene);
    const std::string dump = (dir_ / "dump.json").string();
    const std::string log = (dir_ / "out.log").string();
    // The scene is given by its full path, as the assets folder made here contains no scenes.
    ASSERT_EQ(runGame({"--headless", "--quiet", "--prefs", ":memory:", "--assets", assets.string(),
                       "--scene", (dir_ / "scene.json").string(), "--frames", "2", "--dump", dump},
                      log),
              0)
        << readFile(log);
    const json d = json::parse(readFile(dump));
    // The error list is searched as JSON text, so quotes and backslashes inside a message are
    // escaped once more. That is why the ads.json text below needs more backslashes than the same
    // kind of message in the scene table, which is read from the plain log.
    const std::string errors = d["errors"].dump();
    for (const std::string& wanted :
         {std::string("input.json: not valid JSON: line 1, column 15: number overflow parsing "
                      "'1e400'"),
          std::string("physics.json: not valid JSON: line 1, column 257: nested deeper than 256 "
                      "levels"),
          std::string("component defaults ignored: ") + assets.string() +
              "/config/component_defaults.json: not valid JSON: line 1, column 27: number "
              "overflow parsing '1e400'",
          std::string("ads.json: invalid JSON at line 1, column 12: syntax error while parsing "
                      "value - invalid string: ill-formed UTF-8 byte; last read: '\\\"\\\\xff'")}) {
        // Searched one by one, so the order in which the game loads the files is free and further
        // errors would not fail the test.
        EXPECT_NE(errors.find(wanted), std::string::npos) << wanted << "\nin " << errors;
    }
}

TEST_F(HostileFiles, ASaveWithAKeyThatIsNotUtf8StillDumps) {
    const std::string save = (dir_ / "save.db").string();
    {
        // Declared before the store, so it is destroyed after it.
        Log log;
        auto store = PreferenceStore::open(save, log);
        // A hex escape takes in every hex digit that follows it. The K ends \\xfe; a key going on
        // with a letter from a to f would make a different escape.
        store->setFloat("Bad\xff\xfeKey", 2.5f);
        // The value has to be in the file before the child opens it. The store's block also ends
        // here, so this process no longer holds its own handle when the game starts.
        store->flush();
    }
    writeText(dir_ / "scene.json", kScene);
    const std::string dump = (dir_ / "dump.json").string();
    const std::string log = (dir_ / "out.log").string();
    ASSERT_EQ(runGame({"--headless", "--quiet", "--prefs", save, "--scene",
                       (dir_ / "scene.json").string(), "--dump", dump},
                      log),
              0)
        << readFile(log);
    // That this parses at all is half the test, because a raw \\xff in the dump would not be valid
    // JSON text.
    json d = json::parse(readFile(dump));
    // The key appears with its bad bytes spelled out as text, a backslash, an x and two digits
    // each. 2.5 is exact in binary, so the float read back can be compared with plain equality.
    EXPECT_EQ(d["prefs"]["Bad\\xff\\xfeKey"], 2.5);
}

}  // namespace
}  // namespace rodovia
