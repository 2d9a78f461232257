// Every script under docs/examples, played through the executable as the docs say, must
// succeed and do what its doc claims: the claims are written here, one row per example, and
// an example without a row fails, so a doc can no longer drift from the game.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "tests/app/child_process.h"

namespace rodovia {
namespace {

using nlohmann::json;
using testing::freshDir;
using testing::readFile;
using testing::runGame;

struct Claim {
    const char* pointer;  // into the dump
    // A number here is met within a small tolerance, any other value only by equality: see same().
    json value;
};
struct Example {
    std::vector<std::string> args;  // besides script, dump, prefs and locale
    std::vector<Claim> claims;
};

// The table is built on the first call and lives until the process ends, so the iterators the test
// takes from it stay good. The key is the bare file name, as the folder scan below yields it.
const std::map<std::string, Example>& examples() {
    static const std::map<std::string, Example> table = {
        {"buy-truck.json",
         {{"--scene", "garage"},
          {{"/statics/DataGame/TruckIndex", 1},
           {"/statics/DataGame/TrucksFloat/1", 1.0},
           {"/statics/DataGame/Dinheiro", 5000.0},  // 2 x 10 000 taken, 15 000 paid
           {"/prefs/Truck1", 1.0},
           {"/objects/start1/active", true},
           {"/objects/lock/active", false},
           {"/errors", json::array()}}}},
        {"background.json",
         {{"--scene", "garage"},
          {{"/frame", 4},
           {"/time", 4.0 / 60.0},  // ten minutes away are not game time
           {"/errors", json::array()}}}},
    };
    return table;
}

// Integers and floats meet as doubles, so 1 matches 1.0 and a frame time such as 4/60 survives
// rounding. The tolerance holds for a bare number only: numbers inside an array or object go
// through the plain comparison.
bool same(const json& got, const json& want) {
    if (got.is_number() && want.is_number())
        return std::abs(got.get<double>() - want.get<double>()) < 1e-6;
    return got == want;
}

TEST(DocExamples, EveryExampleRunsAndDoesWhatItsDocSays) {
    const std::filesystem::path folder = RODOVIA_DOCS_DIR "/examples";
    // Names met in the folder. With the lookup below it checks both ways: a file needs a row, and
    // at the end a row needs its file.
    std::set<std::string> seen;
    auto dir = freshDir("doc_examples");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        seen.insert(name);
        auto it = examples().find(name);
        // This has to be an ASSERT: the iterator is dereferenced just below, and end() must not
        // be.
        ASSERT_NE(it, examples().end()) << "an example without its claims in this test";
        std::vector<std::string> args = {"--headless",
                                         "--script",
                                         entry.path().string(),
                                         "--dump",
                                         (dir / "dump.json").string(),
                                         "--prefs",
                                         ":memory:",
                                         "--locale",
                                         "en_US"};
        // The example's own arguments, such as its scene, follow the common ones.
        args.insert(args.end(), it->second.args.begin(), it->second.args.end());
        const std::string log = (dir / "run.log").string();
        ASSERT_EQ(runGame(args, log), 0) << readFile(log);
        const json d = json::parse(readFile((dir / "dump.json").string()));
        for (const Claim& c : it->second.claims) {
            // A pointer step into an array is an index: /statics/DataGame/TrucksFloat/1 is the
            // second element.
            const json::json_pointer p(c.pointer);
            // The dump is const, so reading a path it lacks could not create it. Asking first
            // turns that into a plain failure that names the path.
            ASSERT_TRUE(d.contains(p)) << c.pointer;
            EXPECT_TRUE(same(d[p], c.value)) << c.pointer << ": " << d[p] << ", want " << c.value;
        }
    }
    for (const auto& [name, _] : examples()) EXPECT_TRUE(seen.count(name)) << name << " is gone";
    std::filesystem::remove_all(dir);
}

// A script shown in a doc as "Example (`docs/examples/NAME`)" is shown as it is in the file.
TEST(DocExamples, AScriptShownInADocIsTheExampleFile) {
    const std::filesystem::path docs = RODOVIA_DOCS_DIR;
    const std::string marker = "Example (`docs/examples/";
    size_t shown = 0;
    for (const auto& entry : std::filesystem::directory_iterator(docs)) {
        if (entry.path().extension() != ".md") continue;
        const std::string text = readFile(entry.path().string());
        // The search resumes one character past the last hit, so a doc may show several examples
        // and each is compared.
        for (size_t at = text.find(marker); at != std::string::npos;
             at = text.find(marker, at + 1)) {
            const size_t nameStart = at + marker.size();
            const std::string name = text.substr(nameStart, text.find('`', nameStart) - nameStart);
            SCOPED_TRACE(entry.path().filename().string() + ": " + name);
            // Takes the first json block after the name, wherever it stands, so the script has to
            // follow its heading before any other json block.
            const size_t open = text.find("```json\n", nameStart);
            ASSERT_NE(open, std::string::npos) << "no script shown after the example's name";
            // 8 is the length of the opening fence: three backticks, the word json and the line
            // break.
            const size_t body = open + 8;
            const size_t close = text.find("```", body);
            ASSERT_NE(close, std::string::npos);
            // The last argument, false, makes a syntax error yield a discarded value instead of an
            // exception, so one broken script is reported as a failure and the scan goes on.
            const json inDoc = json::parse(text.substr(body, close - body), nullptr, false);
            const json inFile =
                json::parse(readFile((docs / "examples" / name).string()), nullptr, false);
            EXPECT_FALSE(inDoc.is_discarded());
            // Parsed values are compared, not text, so indentation and key order may differ
            // between the doc and the file.
            EXPECT_EQ(inDoc, inFile);
            ++shown;
        }
    }
    // Without this the test would pass with nothing compared, for instance after the marker's
    // wording changed in the docs.
    EXPECT_GT(shown, 0u) << "runner.md shows the buy-truck example";
}

}  // namespace
}  // namespace rodovia
