/*
 * Follows a text from the choice of language through parsing to lookup and filled placeholders.
 * Missing keys and unmatched placeholders stay visible in the result, while a bad table gives no
 * table and an error naming its file.
 */
#include "engine/text/string_table.h"

#include <gtest/gtest.h>

#include <string>

namespace rodovia {
namespace {

// The region is not needed for a match: pt_PT gets pt_BR and es_MX gets es_ES. A language without
// a table of its own, such as de_DE, gets en_US.
TEST(StringTable, LanguageFollowsTheCulture) {
    struct Case {
        const char* culture;
        const char* language;
    } cases[] = {{"pt_BR", "pt_BR"}, {"pt_PT", "pt_BR"}, {"es_MX", "es_ES"}, {"es_ES", "es_ES"},
                 {"en_GB", "en_US"}, {"en_US", "en_US"}, {"de_DE", "en_US"}, {"", "en_US"}};
    for (const Case& c : cases)
        EXPECT_EQ(StringTable::languageFor(c.culture), c.language) << c.culture;
}

TEST(StringTable, ParsesLooksUpAndFormats) {
    std::string error;
    auto t = StringTable::parse(
        R"json({"garage.buy": "Comprar", "toll": "Pedágio: {0} ({1})"})json", "pt_BR.json", error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->text("garage.buy"), "Comprar");
    EXPECT_EQ(t->text("nothing.here"), "[nothing.here]");
    EXPECT_FALSE(t->has("nothing.here"));
    EXPECT_EQ(t->format("toll", {"R$ 50", "x"}), "Pedágio: R$ 50 (x)");
    // A placeholder with no argument, or one that is not a number, stays as written.
    EXPECT_EQ(fillPlaceholders("{0} {1} {a} {", {"um"}), "um {1} {a} {");
}

TEST(StringTable, BadTablesNameTheFileAndKey) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {{"[1, 2]", "w.json: expected an object of key -> text"},
                 {"{\"a\": 1}", "w.json: \"a\": expected a text"},
                 {"{", "w.json: not valid JSON"}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(StringTable::parse(c.text, "w.json", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    bool missing = false;
    // The flag tells an absent file from one that is present but cannot be used; the error still
    // carries the full path that was tried.
    EXPECT_FALSE(StringTable::load("/nonexistent", "pt_BR", error, &missing));
    EXPECT_TRUE(missing);
    EXPECT_NE(error.find("/nonexistent/strings/pt_BR.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace rodovia
