/*
 * Plays whole runs of the executable and judges them by exit code, log and JSON dump. The first
 * test runs the game twice on one save file: what the first run bought must be there in the
 * second, whose dump is also held against the settings table linked into the test. The second test
 * gives bad options and scripts one at a time and looks for the right message, then holds the
 * --help text against the same table. Both work in a fresh folder and remove it at the end.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/flow/game_settings.h"
#include "tests/app/child_process.h"

namespace rodovia {
namespace {

using nlohmann::json;
using testing::freshDir;
using testing::readFile;
using testing::runGame;

// The temporary stream closes at the end of the statement, so the file is complete before a child
// is started on it.
void writeJson(const std::filesystem::path& p, const json& j) { std::ofstream(p) << j.dump(); }

TEST(EndToEnd, ATruckBoughtInOneRunIsOwnedInTheNext) {
    auto dir = freshDir("e2e");
    // Both runs get this same path; it is the only thing that carries the purchase from one
    // process to the other.
    std::string prefs = (dir / "save.db").string();
    // A new player takes money twice (20000), steps to truck 1 (15000), buys it, quits.
    writeJson(dir / "buy.json", json::array({{{"frames", 1}},
                                             {{"press", "e"}},
                                             {{"press", "e"}},
                                             {{"frames", 1}},
                                             {{"press", "e"}},
                                             {{"frames", 1}},  // "e" twice in one frame counts once
                                             {{"click", "next"}},
                                             {{"frames", 1}},
                                             {{"click", "buy1"}},
                                             {{"frames", 2}}}));
    // The log after << is read only when the assertion fails, by which time the child has ended
    // and its output is complete.
    ASSERT_EQ(runGame({"--headless", "--scene", "garage", "--script", (dir / "buy.json").string(),
                       "--prefs", prefs, "--locale", "en_US"},
                      (dir / "run1.log").string()),
              0)
        << readFile((dir / "run1.log").string());

    // This script neither presses \"e\" nor buys, so the truck and the money seen afterwards can
    // only come from the save. It steps to truck 1 because the start button and lock checked below
    // are that truck's.
    writeJson(dir / "look.json",
              json::array({{{"frames", 2}}, {{"click", "next"}}, {{"frames", 1}}}));
    std::string dump = (dir / "after.json").string();
    ASSERT_EQ(runGame({"--headless", "--scene", "garage", "--script", (dir / "look.json").string(),
                       "--prefs", prefs, "--dump", dump, "--locale", "en_US"},
                      (dir / "run2.log").string()),
              0)
        << readFile((dir / "run2.log").string());
    // Not const on purpose of the lookups below: a missing key then reads as null and fails its
    // comparison.
    json d = json::parse(readFile(dump));
    EXPECT_EQ(d["prefs"]["Truck1"], 1.0);
    // Three presses, but two share a frame, so 2 x 10000 is earned; less 15000 for the truck, that
    // leaves 5000. The saved value, the running value and the wallet's label must all agree on it.
    EXPECT_EQ(d["prefs"]["Dinheiro"], 5000.0);
    EXPECT_EQ(d["statics"]["DataGame"]["TrucksFloat"][1], 1.0);
    EXPECT_EQ(d["statics"]["DataGame"]["Dinheiro"], 5000.0);
    EXPECT_EQ(d["objects"]["wallet"]["components"]["Text"]["text"], "$5,000");
    // Truck 1 now offers its start button and no lock.
    EXPECT_EQ(d["objects"]["start1"]["active"], true);
    EXPECT_EQ(d["objects"]["lock"]["active"], false);
    EXPECT_TRUE(d["errors"].empty()) << d["errors"].dump();
    // The dump lists the settings table, in its order, with what the saved ones hold.
    ASSERT_EQ(d["settings"].size(), gameSettings().all().size());
    // Walks both lists by one index, which the size check above makes valid. An entry that is
    // merely out of order fails on its name.
    for (size_t i = 0; i < gameSettings().all().size(); ++i) {
        const Setting& s = gameSettings().all()[i];
        const json& e = d["settings"][i];
        EXPECT_EQ(e["name"], std::string(s.name));
        EXPECT_EQ(e["saved"], s.isSaved()) << s.name;
        if (s.type != SettingType::Text) {
            EXPECT_EQ(e["default"], s.defaultValue) << s.name;
        }
        // Checks both directions: an entry has a \"value\" when the save holds that setting, and
        // has none when it does not.
        const bool held = d["prefs"].contains(std::string(s.name));
        EXPECT_EQ(e.contains("value"), held) << s.name;
        if (held) {
            EXPECT_EQ(e["value"], d["prefs"][std::string(s.name)]) << s.name;
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(EndToEnd, BadInputStopsWithAClearMessageAndNonZeroExit) {
    auto dir = freshDir("bad");
    writeJson(dir / "bad.json", json::array({{{"fly", 3}}}));
    // The first step is valid, so the message must count from one and blame step 2.
    writeJson(dir / "away.json", json::array({{{"frames", 1}}, {{"background", -1}}}));
    // Each row gives the arguments, the exit code and a piece of the expected message. Scripts and
    // options end in 2, a scene that cannot be read in 1. In the --size rows, 0x720 is a width of
    // 0 and a height of 720, not a hexadecimal number.
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    } cases[] = {
        {{"--headless", "--script", (dir / "bad.json").string()}, 2, "step 1: unknown step"},
        {{"--headless", "--script", (dir / "away.json").string()},
         2,
         "step 2 (background): background: expected seconds 0 to 31536000"},
        {{"--headless", "--script", (dir / "none.json").string()}, 2, "none.json: cannot be read"},
        {{"--headless", "--scene", "nowhere", "--prefs", ":memory:"},
         1,
         "nowhere.json: cannot be read"},
        {{"--bogus"}, 2, "unknown option --bogus"},
        {{"--frames", "x"}, 2, "--frames needs a whole number"},
        {{"--volume", "1.5"}, 2, "--volume needs a number from 0 to 1"},
        {{"--music-volume", "loud"}, 2, "--music-volume needs a number from 0 to 1"},
        {{"--volume", "nan"}, 2, "--volume needs a number from 0 to 1"},
        {{"--save-wait", "inf"}, 2, "--save-wait needs a number from 0 to 60"},
        {{"--locale", "../../../etc/passwd"},
         2,
         "--locale needs a locale id such as pt_BR or en_US, not \"../../../etc/passwd\""},
        {{"--locale", "pt_BR/../x"}, 2, "--locale needs a locale id"},
        {{"--locale", ""}, 2, "--locale needs a locale id"},
        {{"--size", "1280x720x3"}, 2, "--size needs WIDTHxHEIGHT, two whole numbers from 64"},
        {{"--size", "0x720"}, 2, "not \"0x720\""},
        {{"--size", "-1280x720"}, 2, "--size needs WIDTHxHEIGHT"},
        {{"--size", "99999x720"}, 2, "--size needs WIDTHxHEIGHT"},
        {{"--size", "1280x"}, 2, "--size needs WIDTHxHEIGHT"},
    };
    // One log name serves all rows, because spawnGame truncates the file each time.
    for (const auto& c : cases) {
        std::string log = (dir / "out.log").string();
        EXPECT_EQ(runGame(c.args, log), c.code) << c.args[0];
        EXPECT_NE(readFile(log).find(c.message), std::string::npos) << readFile(log);
    }
    std::string log = (dir / "help.log").string();
    EXPECT_EQ(runGame({"--help"}, log), 0);
    for (const char* option : {"--headless", "--scene", "--script", "--dump"}) {
        EXPECT_NE(readFile(log).find(option), std::string::npos) << option;
    }
    // Every setting of the table, with its range and default.
    for (const Setting& s : gameSettings().all()) {
        // A setting is listed by its flag, else by its environment variable, else by its name. The
        // two spaces before and the one after keep a short option from being found inside a longer
        // one, as --volume would be in --music-volume.
        const std::string named(s.flag.empty() ? (s.env.empty() ? s.name : s.env) : s.flag);
        EXPECT_NE(readFile(log).find("  " + named + " "), std::string::npos) << named;
        if (s.type != SettingType::Text) {
            // The wanted text is built from the table entry, so a changed range or default needs
            // no edit here.
            EXPECT_NE(readFile(log).find(rangeText(s) + ", default " + defaultText(s)),
                      std::string::npos)
                << named;
        }
    }
    // The key bindings, read from the controls file.
    for (const char* binding : {"w: W Up", "click hornButton (up: hornStopButton): H pad:x",
                                "touch pads: left a, right d, gas w, brake s"}) {
        EXPECT_NE(readFile(log).find(binding), std::string::npos) << binding;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rodovia
