// The controls file: the shipped one reads, and mistakes are named by file and JSON path.
#include "engine/input/controls_config.h"

#include <gtest/gtest.h>

namespace rodovia {
namespace {

TEST(ControlsConfig, TheShippedFileBindsTheDrivingKeysAndTheCabButtons) {
    auto loaded =
        ControlsConfig::loadFile(std::string(RODOVIA_ASSETS_DIR) + "/config/controls.json");
    ASSERT_TRUE(loaded) << loaded.error;
    const ControlsConfig& c = *loaded.config;
    // Gives an empty list for a name that is not bound, so a missing binding shows up as a failed
    // comparison below.
    auto keysFor = [&](const std::string& name) {
        for (const auto& [key, list] : c.keys) {
            if (key == name) return list;
        }
        return std::vector<std::string>{};
    };
    EXPECT_EQ(keysFor("w"), (std::vector<std::string>{"W", "Up"}));
    EXPECT_EQ(keysFor("space"), (std::vector<std::string>{"Space"}));
    EXPECT_EQ(c.touch.gas, "w");
    bool horn = false;
    // Both names must stand in the same entry: pressing acts on hornButton and letting go on
    // hornStopButton, so a horn without its release object does not count.
    for (const auto& k : c.clicks)
        horn = horn || (k.object == "hornButton" && k.release == "hornStopButton");
    EXPECT_TRUE(horn);
    const std::string help = c.describe();
    EXPECT_NE(help.find("w: W Up pad:dpup"), std::string::npos) << help;
}

TEST(ControlsConfig, MistakesNameTheFileAndThePlace) {
    // Errors about the content give the file, the JSON path and the reason. "/" is the root, and
    // "/keys/w/0" is the first entry in the list for w.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"keyz": {}})", "c.json: /: unknown key \"keyz\""},
        {R"({"keys": {"w": "W"}})",
         "c.json: /keys/w: expected an array of key names, found string"},
        {R"({"keys": {"w": [""]}})", "c.json: /keys/w/0: expected a name"},
        {R"({"touch": {"up": "w"}})", "c.json: /touch: unknown pad \"up\""},
        {R"({"clicks": [{"key": "C"}]})", "c.json: /clicks/0: missing key \"object\""},
        {R"({"clicks": [{"object": "x"}]})",
         "c.json: /clicks/0: needs a \"key\" or a \"controller\""},
        {R"({"controller": {"a": 3}})", "c.json: /controller/a: expected a name"},
        {"[", "c.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        auto r = ControlsConfig::parse(c.text, "c.json");
        EXPECT_FALSE(r) << c.text;
        // rfind starting at 0 can match only at the very beginning, so this is a prefix test. It
        // leaves room for the parser's own detail after "not valid JSON".
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    }
    EXPECT_EQ(ControlsConfig::loadFile("/nonexistent/c.json").error,
              "/nonexistent/c.json: cannot open the file");
    // A folder, and a name that is not text, are told as they are.
    EXPECT_EQ(ControlsConfig::loadFile("/tmp").error, "/tmp: is a folder, not a file");
    auto deep = ControlsConfig::parse(std::string(1000, '[') + std::string(1000, ']'), "c.json");
    EXPECT_EQ(deep.error.rfind("c.json: not valid JSON: line 1", 0), 0u) << deep.error;
}

}  // namespace
}  // namespace rodovia
