/*
 * Checks how the axis configuration is read and how Input turns motion, scripted values and keys
 * into per-frame state. InputConfig::parse and loadFile give either a config or an error that
 * starts with the file name. The Input tests follow one cycle: feed events, call beginFrame to
 * make them readable, then ask for axes and keys. Axis values and key edges last for one frame,
 * whereas a held key stays until it is released.
 */
#include "engine/input/input_config.h"

#include <gtest/gtest.h>
#include "tests/engine/hostile_json.h"

#include <string>
#include <vector>

#include "engine/input/input.h"

namespace rodovia {
namespace {

TEST(InputConfig, TheGameConfigurationNamesTheCameraAxes) {
    auto loaded = InputConfig::loadFile(std::string(RODOVIA_ASSETS_DIR) + "/config/input.json");
    ASSERT_TRUE(loaded) << loaded.error;
    std::vector<std::string> names;
    for (const auto& a : loaded.config->axes) names.push_back(a.name);
    // Axis names are matched as exact text, so the spelling "ScroolWheel" is part of the contract
    // between this file and the code that asks for the axis.
    EXPECT_EQ(names, (std::vector<std::string>{"Mouse X", "Mouse Y", "Mouse ScroolWheel"}));
    EXPECT_EQ(loaded.config->axes[2].source, AxisSource::Wheel);
}

TEST(InputConfig, ReadsSourcesAndSensitivity) {
    auto loaded = InputConfig::parse(
        R"({"axes": [{"name": "A", "source": "pointer.y", "sensitivity": -0.5},
                     {"name": "B", "source": "pointer.x"}]})",
        "t.json");
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.config->axes[0].source, AxisSource::PointerY);
    EXPECT_EQ(loaded.config->axes[0].sensitivity, -0.5f);
    // Axis B gives no sensitivity and gets the default of 1.
    EXPECT_EQ(loaded.config->axes[1].sensitivity, 1.0f);
}

TEST(InputConfig, ErrorsNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"[", "t.json: not valid JSON"},
        {"[]", "t.json: /: expected an object, found array"},
        {"{}", "t.json: /: missing key \"axes\""},
        {R"({"axes": [], "extra": 1})", "t.json: /: unknown key \"extra\""},
        {R"({"axes": {}})", "t.json: /axes: expected an array, found object"},
        {R"({"axes": [{"source": "wheel"}]})", "t.json: /axes/0: missing key \"name\""},
        {R"({"axes": [{"name": "", "source": "wheel"}]})", "t.json: /axes/0/name: expected a name"},
        {R"({"axes": [{"name": "A"}]})", "t.json: /axes/0: missing key \"source\""},
        {R"({"axes": [{"name": "A", "source": "mouse"}]})",
         "t.json: /axes/0/source: unknown source \"mouse\" (expected pointer.x, pointer.y or "
         "wheel)"},
        {R"({"axes": [{"name": "A", "source": "wheel", "sensitivity": "x"}]})",
         "t.json: /axes/0/sensitivity: expected a finite number"},
        {R"({"axes": [{"name": "A", "source": "wheel", "sensibility": 1}]})",
         "t.json: /axes/0: unknown key \"sensibility\""},
        {R"({"axes": [{"name": "A", "source": "wheel"}, {"name": "A", "source": "wheel"}]})",
         "t.json: /axes/1/name: axis \"A\" is defined twice"},
    };
    for (const auto& c : cases) {
        auto loaded = InputConfig::parse(c.text, "t.json");
        EXPECT_FALSE(loaded) << c.text;
        EXPECT_EQ(loaded.error.rfind(c.error, 0), 0u) << c.text << " gave " << loaded.error;
    }
    auto missing = InputConfig::loadFile("/nonexistent/input.json");
    EXPECT_EQ(missing.error, "/nonexistent/input.json: cannot open the file");
}

TEST(Input, DefinedAxesHoldForOneFrameAndUnknownNamesAreReportedOnce) {
    Input in;
    std::vector<std::string> reported;
    in.setErrorSink([&](const std::string& line) { reported.push_back(line); });
    in.defineAxes(
        {{"Mouse X", AxisSource::PointerX, 0.1f}, {"Mouse ScroolWheel", AxisSource::Wheel, 2}});

    // Motion is multiplied by the axis sensitivity, a scripted value is added as it is: 0.5 + 10 *
    // 0.1 = 1.5 for "Mouse X". The wheel sums its two motions first or last alike: (1.5 + 1) * 2 =
    // 5.
    in.setAxis("Mouse X", 0.5f);
    in.addMotion(AxisSource::Wheel, 1.5f);
    in.addMotion(AxisSource::Wheel, 1);
    in.addMotion(AxisSource::PointerX, 10);  // summed with the scripted value
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), 1.5f);
    EXPECT_FLOAT_EQ(in.axis("Mouse ScroolWheel"), 5);
    in.beginFrame();
    EXPECT_EQ(in.axis("Mouse X"), 0);

    // Another spelling is an unknown axis. Two reads and one write share a single report, so code
    // that asks in each frame does not flood the log.
    EXPECT_EQ(in.axis("Mouse Scrollwheel"), 0);
    EXPECT_EQ(in.axis("Mouse Scrollwheel"), 0);
    in.setAxis("Mouse Scrollwheel", 1);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(
        reported[0],
        "input: no axis named \"Mouse Scrollwheel\" in the input configuration; it reads as 0");
}

TEST(Input, ABareInputTakesAnyAxisName) {
    Input in;
    // Without defineAxes there is no list to check names against: a value set under a new name is
    // kept, and a name that was not set reads as 0.
    in.setAxis("Anything", 2);
    in.beginFrame();
    EXPECT_EQ(in.axis("Anything"), 2);
    EXPECT_EQ(in.axis("Other"), 0);
    EXPECT_FALSE(in.axesDefined());
}

// keyDown is the edge, true in the one frame where the key goes down, and keyHeld is the state.
// Repeating setKeyHeld(true), as a key-repeat event might, must not make a second edge.
TEST(Input, AHeldKeyGoesDownOnceAndStaysHeldUntilReleased) {
    Input in;
    in.setKeyHeld("w", true);
    in.beginFrame();
    EXPECT_TRUE(in.keyDown("w"));
    EXPECT_TRUE(in.keyHeld("w"));
    in.setKeyHeld("w", true);  // already held: no new edge
    in.beginFrame();
    EXPECT_FALSE(in.keyDown("w"));
    EXPECT_TRUE(in.keyHeld("w"));
    in.setKeyHeld("w", false);
    in.beginFrame();
    EXPECT_FALSE(in.keyHeld("w"));
    in.pressKey("e");  // a tap is an edge, never held
    in.beginFrame();
    EXPECT_TRUE(in.keyDown("e"));
    EXPECT_FALSE(in.keyHeld("e"));
}

TEST(InputConfig, HostileTextIsRefusedWithTheFileAndTheLine) {
    for (const auto& c : testing::hostileJsonTexts()) {
        auto loaded = InputConfig::parse(c.text, "t.json");
        ASSERT_FALSE(loaded) << c.name;
        EXPECT_EQ(loaded.error.rfind("t.json: not valid JSON: ", 0), 0u) << loaded.error;
        // The prefix proves that the file is named, this search that the reader's message gives
        // the place or the text at fault.
        EXPECT_NE(loaded.error.find(c.message), std::string::npos)
            << c.name << ": " << loaded.error;
    }
    // 1e39 is a valid double, so the JSON parser accepts it, but it is beyond the largest float,
    // about 3.4e38. The refusal therefore comes from the sensitivity check and carries a JSON
    // path.
    auto huge = InputConfig::parse(
        R"({"axes": [{"name": "A", "source": "wheel", "sensitivity": 1e39}]})", "t.json");
    EXPECT_EQ(huge.error, "t.json: /axes/0/sensitivity: expected a finite number");
}

TEST(InputConfig, AFolderIsNamedForWhatItIs) {
    // The empty literal joins the macro at compile time, which works only while RODOVIA_ASSETS_DIR
    // is a string literal.
    auto loaded = InputConfig::loadFile(RODOVIA_ASSETS_DIR "");
    EXPECT_EQ(loaded.error, RODOVIA_ASSETS_DIR ": is a folder, not a file");
}

}  // namespace
}  // namespace rodovia
