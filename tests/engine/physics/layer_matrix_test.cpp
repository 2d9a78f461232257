/*
 * Pins down how a symmetric table of 32 layers decides which pairs collide, first edited directly
 * and then read from JSON settings. Parsing gives a result holding either a matrix or an error
 * that starts with the source name, followed for content errors by the JSON path of the offending
 * value. Most error checks compare only the start of the message, so the wording after it may
 * change freely.
 */
#include "engine/physics/layer_matrix.h"

#include <gtest/gtest.h>
#include "tests/engine/hostile_json.h"

#include <string>

namespace rodovia {
namespace {

const std::string kData = RODOVIA_TEST_DATA_DIR "/data/";

TEST(LayerMatrix, StartsWithEveryPairTouchingAndStaysSymmetric) {
    LayerMatrix m;
    // Goes through each ordered pair, a layer with itself included.
    for (int a = 0; a < LayerMatrix::kLayerCount; ++a)
        for (int b = 0; b < LayerMatrix::kLayerCount; ++b) ASSERT_TRUE(m.collides(a, b));

    EXPECT_TRUE(m.setCollides(3, 31, false));
    EXPECT_FALSE(m.collides(3, 31));
    EXPECT_FALSE(m.collides(31, 3));
    EXPECT_TRUE(m.collides(3, 3));
    // Bit b of a layer's mask says whether it collides with layer b, so clearing the pair 3 and 31
    // removes bit 31 from one mask and bit 3 from the other.
    EXPECT_EQ(m.mask(3), ~(1u << 31));
    EXPECT_EQ(m.mask(31), ~(1u << 3));

    // Layers outside 0..31 are refused when set, and when read they collide with nothing and have
    // an empty mask.
    EXPECT_FALSE(m.setCollides(-1, 2, false));
    EXPECT_FALSE(m.setCollides(2, 32, false));
    EXPECT_FALSE(m.collides(32, 0));
    EXPECT_EQ(m.mask(-1), 0u);
}

TEST(LayerMatrix, LoadsNamesAndIgnoredPairsFromAFile) {
    auto result = LayerMatrix::loadFile(kData + "physics.json");
    ASSERT_TRUE(result) << result.error;
    const LayerMatrix& m = *result.matrix;
    EXPECT_FALSE(m.collides(9, 10));
    EXPECT_FALSE(m.collides(10, 9));
    // A layer can also ignore itself; layer 8 does, yet it still meets layer 9.
    EXPECT_FALSE(m.collides(8, 8));
    EXPECT_TRUE(m.collides(8, 9));
    EXPECT_TRUE(m.collides(9, 9));
    EXPECT_TRUE(m.collides(0, 10));
    EXPECT_EQ(m.layerNamed("Traffic"), 9);
    // Layer names are case-sensitive.
    EXPECT_EQ(m.layerNamed("traffic"), std::nullopt);
    EXPECT_EQ(m.names().size(), 4u);
}

TEST(LayerMatrix, EmptySettingsTouchEverything) {
    auto result = LayerMatrix::parse("{}", "empty.json");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(*result.matrix, LayerMatrix{});
}

TEST(LayerMatrix, FileErrorsNameThePath) {
    std::string missing = kData + "no_such_file.json";
    auto result = LayerMatrix::loadFile(missing);
    EXPECT_FALSE(result);
    // rfind with position 0 can match only at the start of the text, so a result of 0 means
    // "begins with".
    EXPECT_EQ(result.error.rfind(missing + ": ", 0), 0u) << result.error;

    std::string broken = kData + "physics_syntax_error.json";
    result = LayerMatrix::loadFile(broken);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error.rfind(broken + ": ", 0), 0u) << result.error;
    EXPECT_NE(result.error.find("line 2"), std::string::npos) << result.error;
}

TEST(LayerMatrix, ContentErrorsNameTheSourceAndTheJsonPath) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Paths are JSON Pointers: a slash inside a key is written ~1, so "a/b" becomes a~1b, and
    // indices count from zero, so /ignore/0/1 is the second layer of the first pair.
    const Case cases[] = {
        {"[]", "cfg.json: /: expected an object, found array"},
        {R"({"ingore": []})", "cfg.json: /ingore: unknown key"},
        {R"({"layers": {"a/b": 40}})", "cfg.json: /layers/a~1b: layer 40 is outside 0..31"},
        {R"({"layers": {"A": "x"}})", "cfg.json: /layers/A: expected a layer number"},
        {R"({"layers": {"A": 3, "B": 3}})", "cfg.json: /layers/B: layer 3 is already named \"A\""},
        {R"({"layers": []})", "cfg.json: /layers: expected an object of layer names"},
        {R"({"ignore": {}})", "cfg.json: /ignore: expected an array of layer pairs"},
        {R"({"ignore": [[1, 2], [1, 2, 3]]})", "cfg.json: /ignore/1: expected a pair of layers"},
        {R"({"ignore": [[1, -1]]})", "cfg.json: /ignore/0/1: layer -1 is outside 0..31"},
        {R"({"ignore": [[1.5, 2]]})", "cfg.json: /ignore/0/0: expected a layer number or name"},
        {R"({"layers": {"Traffic": 9}, "ignore": [[9, 9], ["Trafic", 2]]})",
         "cfg.json: /ignore/1/0: unknown layer name \"Trafic\""},
    };
    for (const Case& c : cases) {
        auto result = LayerMatrix::parse(c.json, "cfg.json");
        EXPECT_FALSE(result) << c.json;
        EXPECT_EQ(result.error.rfind(c.expected, 0), 0u)
            << c.json << "\n  got: " << result.error << "\n  want: " << c.expected;
    }
}

TEST(LayerMatrix, HostileTextIsRefusedWithTheFileAndTheLine) {
    for (const auto& c : testing::hostileJsonTexts()) {
        auto result = LayerMatrix::parse(c.text, "cfg.json");
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error.rfind("cfg.json: not valid JSON: ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.message), std::string::npos)
            << c.name << ": " << result.error;
    }
    // This is the largest unsigned 64-bit number. Narrowed to a signed int it would turn into -1,
    // so the range check has to come before any narrowing for the message to show the number as
    // written.
    auto wrapped = LayerMatrix::parse(R"({"ignore": [[18446744073709551615, 2]]})", "cfg.json");
    EXPECT_EQ(wrapped.error, "cfg.json: /ignore/0/0: layer 18446744073709551615 is outside 0..31");
}

}  // namespace
}  // namespace rodovia
