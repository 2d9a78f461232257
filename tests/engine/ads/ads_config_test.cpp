/*
 * Checks how advert settings are read from JSON, either as text or from a file, and how the ad
 * unit id form they carry judges ids. Both readers return a result that tests as true when it
 * holds a config, and otherwise carries one error message beginning with the file's name. The
 * tests compare nearly all messages in full, so a change of wording or of the order of checks
 * shows up here. The id form has defaults, and the simulator part of the settings can replace
 * them.
 */
#include <gtest/gtest.h>
#include "tests/engine/hostile_json.h"

#include <string>

#include "engine/ads/ad_unit_id_form.h"
#include "engine/ads/ads_config.h"

namespace rodovia {
namespace {

// A bare member without the enclosing braces, so each test can wrap it and append further keys.
// The four ids are well formed and differ only in the last digit.
const std::string kUnits = R"("units": {
    "banner": "ca-app-pub-0000000000000000/0000000001",
    "interstitial": "ca-app-pub-0000000000000000/0000000002",
    "rewarded": "ca-app-pub-0000000000000000/0000000003",
    "sceneAdUnitId": "ca-app-pub-0000000000000000/0000000004"
})";

TEST(AdsConfig, ShippedFileHoldsPlainTestIds) {
    auto load = loadAdsConfig(std::string(RODOVIA_ASSETS_DIR) + "/config/ads.json");
    ASSERT_TRUE(load) << load.error;
    const auto& u = load.config->units;
    for (const auto* id : {&u.banner, &u.interstitial, &u.rewarded, &u.sceneAdUnitId}) {
        // 38 is the 11 characters of "ca-app-pub-", 16 account digits, the slash and 10 unit
        // digits.
        EXPECT_EQ(id->size(), 38u);
        EXPECT_TRUE(load.config->simulator.unitIdForm.accepts(*id)) << *id;
        // An all-zero account is plainly not a publisher's.
        EXPECT_EQ(id->substr(11, 16), "0000000000000000") << *id;
    }
    EXPECT_NE(u.banner, u.interstitial);
    EXPECT_NE(u.interstitial, u.rewarded);
    // The simulated network refuses an id listed here, so a listed id in the shipped file would
    // keep its advert from loading.
    EXPECT_TRUE(load.config->simulator.failingUnitIds.empty());
}

TEST(AdsConfig, SimulatorKeysAreOptionalAndReadWhenGiven) {
    auto defaults = parseAdsConfig("{" + kUnits + "}", "a.json");
    ASSERT_TRUE(defaults) << defaults.error;
    EXPECT_DOUBLE_EQ(defaults.config->simulator.loadDelaySeconds, 1.0);
    EXPECT_DOUBLE_EQ(defaults.config->simulator.failureRate, 0.0);

    // "_note" is accepted although it is no known key, while "simulatr" in the error cases below
    // is refused.
    auto given = parseAdsConfig("{" + kUnits + R"(, "_note": "skipped", "simulator": {
        "loadDelaySeconds": 0.5, "failingUnitIds": ["x", "y"], "failureRate": 0.25,
        "seed": 42, "rewardSeconds": 3, "rewardType": "gems", "rewardAmount": 2.5}})",
                                "b.json");
    ASSERT_TRUE(given) << given.error;
    const auto& s = given.config->simulator;
    EXPECT_DOUBLE_EQ(s.loadDelaySeconds, 0.5);
    EXPECT_EQ(s.failingUnitIds, (std::vector<std::string>{"x", "y"}));
    EXPECT_DOUBLE_EQ(s.failureRate, 0.25);
    EXPECT_EQ(s.seed, 42u);
    EXPECT_DOUBLE_EQ(s.rewardSeconds, 3.0);
    EXPECT_EQ(s.rewardType, "gems");
    EXPECT_DOUBLE_EQ(s.rewardAmount, 2.5);
}

TEST(AdsConfig, ErrorsNameTheFileAndThePath) {
    struct Case {
        std::string json;
        std::string expected;  // the whole error after "cfg.json: "
    };
    // Left without its closing brace: each case that uses it adds a member and closes the object
    // itself.
    const std::string units = "{" + kUnits;
    // Paths are JSON Pointers, in which "~" is written ~0 and "/" is written ~1, so the key "a/b~"
    // is reported as /a~1b~0. Only one problem is reported. With "baner" it is the unknown key and
    // not the missing banner, and with a numeric banner it is the wrong type and not the missing
    // interstitial. Columns count from 1: the first text is 12 characters long, so its end is
    // column 13.
    const Case cases[] = {
        {"{ \"units\": {",
         "invalid JSON at line 1, column 13: syntax error while parsing object key - "
         "unexpected end of input; expected string literal"},
        {"{\n  \"units\": [1,,]\n}",
         "invalid JSON at line 2, column 15: syntax error while parsing value - "
         "unexpected ','; expected '[', '{', or a literal"},
        {"[]", "at /: must be an object, got array"},
        {"{}", "at /units: missing (required object)"},
        {R"({"units": {"banner": "ca-app-pub-0000000000000000/0000000001"}})",
         "at /units/interstitial: missing (required ad unit id)"},
        {R"({"units": {"banner": 7}})", "at /units/banner: must be a string, got an integer"},
        {R"({"units": {"banner": ""}})", "at /units/banner: must not be empty"},
        {units + R"(, "simulator": {"unitIdForm": {"prefix": 1}}})",
         "at /simulator/unitIdForm/prefix: must be a string, got an integer"},
        {units + R"(, "simulator": {"unitIdForm": {"unitDigits": 0}}})",
         "at /simulator/unitIdForm/unitDigits: must be a whole number 1 to 64, got 0"},
        {units + R"(, "simulator": {"unitIdForm": {"digits": 3}}})",
         "at /simulator/unitIdForm/digits: unknown key (known: accountDigits, prefix, "
         "unitDigits)"},
        {R"({"units": {"baner": "x"}})",
         "at /units/baner: unknown key (known: banner, interstitial, rewarded, sceneAdUnitId)"},
        {units + R"(, "simulator": {"failureRate": 1.5}})",
         "at /simulator/failureRate: must be between 0 and 1, got 1.5"},
        {units + R"(, "simulator": {"loadDelaySeconds": -1}})",
         "at /simulator/loadDelaySeconds: must be at least 0, got -1"},
        {units + R"(, "simulator": {"failingUnitIds": ["a", 3]}})",
         "at /simulator/failingUnitIds/1: must be a string, got an integer"},
        {units + R"(, "simulator": {"failingUnitIds": "a"}})",
         "at /simulator/failingUnitIds: must be an array, got string"},
        {units + R"(, "simulator": {"seed": -4}})",
         "at /simulator/seed: must be an unsigned integer, got -4"},
        {units + R"(, "simulator": {"rewardType": true}})",
         "at /simulator/rewardType: must be a string, got boolean"},
        {units + R"(, "simulatr": {}})", "at /simulatr: unknown key (known: simulator, units)"},
        {units + R"(, "a/b~": 1})", "at /a~1b~0: unknown key (known: simulator, units)"},
    };
    for (const auto& c : cases) {
        auto load = parseAdsConfig(c.json, "cfg.json");
        EXPECT_FALSE(load) << c.json;
        // Equality, not a search: anything added before or after the expected words fails the
        // case.
        EXPECT_EQ(load.error, "cfg.json: " + c.expected) << c.json;
    }
}

TEST(AdsConfig, FileErrorsNameThePath) {
    auto missing = loadAdsConfig("/nonexistent/ads.json");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error, "/nonexistent/ads.json: cannot open the advert settings file");

    // This file opens and parses but holds a rate out of range, so the message joins the full path
    // given to loadAdsConfig with the place inside the JSON.
    const std::string bad = std::string(RODOVIA_TEST_DATA_DIR) + "/data/wrong_rate.json";
    auto wrong = loadAdsConfig(bad);
    EXPECT_FALSE(wrong);
    EXPECT_EQ(wrong.error, bad + ": at /simulator/failureRate: must be between 0 and 1, got 1.5");
}

TEST(AdUnitIdForm, TheSimulatedNetworkTakesOnlyItsThirtyEightCharacterForm) {
    const AdUnitIdForm form;
    EXPECT_TRUE(form.accepts("ca-app-pub-0000000000000000/0000000001"));
    EXPECT_EQ(form.describe(), "ca-app-pub-<16 digits>/<10 digits>");
    // The ids fail in different ways: empty, nine unit digits, "~" for the slash, a letter among
    // the digits, another prefix. The last has 17 account digits and 9 unit digits, still 38
    // characters in total, so checking the length alone would let it through.
    for (const char* id :
         {"", "ca-app-pub-0000000000000000/000000001", "ca-app-pub-0000000000000000~0000000001",
          "ca-app-pub-000000000000000a/0000000001", "xx-app-pub-0000000000000000/0000000001",
          "ca-app-pub-00000000000000000/000000001"}) {
        EXPECT_FALSE(form.accepts(id)) << id;
    }
}

TEST(AdUnitIdForm, AnotherNetworksFormIsSettingsAlone) {
    auto load = parseAdsConfig(R"({"units": {"banner": "net2-1234/000001",
        "interstitial": "net2-1234/000002", "rewarded": "net2-1234/000003",
        "sceneAdUnitId": "net2-1234/000004"},
        "simulator": {"unitIdForm": {"prefix": "net2-", "accountDigits": 4, "unitDigits": 6}}})",
                               "net2.json");
    ASSERT_TRUE(load) << load.error;
    const AdUnitIdForm& form = load.config->simulator.unitIdForm;
    EXPECT_TRUE(form.accepts(load.config->units.banner));
    // The configured form replaces the default and is not added to it, so an id that the default
    // accepts is now refused.
    EXPECT_FALSE(form.accepts("ca-app-pub-0000000000000000/0000000001"));
    EXPECT_EQ(form.describe(), "net2-<4 digits>/<6 digits>");
}

TEST(AdsConfig, HostileTextIsRefusedWithTheFileAndTheLine) {
    for (const auto& c : testing::hostileJsonTexts()) {
        auto load = parseAdsConfig(c.text, "cfg.json");
        ASSERT_FALSE(load) << c.name;
        // rfind with position 0 can match only at the very start, so 0 means the message begins
        // with this text and anything else fails.
        EXPECT_EQ(load.error.rfind("cfg.json: invalid JSON at ", 0), 0u) << load.error;
        EXPECT_NE(load.error.find(c.message), std::string::npos) << c.name << ": " << load.error;
    }
}

}  // namespace
}  // namespace rodovia
