// Every word a player reads comes from the string table of the chosen language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/text/string_table.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "game/flow/Configuracoes.h"
#include "tests/game/game_session.h"

namespace rodovia {
namespace {

using testing::frames;
using testing::GameSession;
using testing::json;

const std::string kAssets = RODOVIA_ASSETS_DIR;

// Gives the file stems of the scenes, sorted because a directory iterator promises no order;
// failures then come in the same order on each run. Folders below "scenes" are not entered.
std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(kAssets + "/scenes"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A table that does not load is reported here and left out of the map, so the test goes on and a
// later all.at() for that language throws instead of comparing against an empty table.
std::map<std::string, StringTable> tables() {
    std::map<std::string, StringTable> out;
    for (const std::string& lang : StringTable::languages()) {
        std::string error;
        auto t = StringTable::load(kAssets, lang, error);
        EXPECT_TRUE(t) << error;
        if (t) out[lang] = std::move(*t);
    }
    return out;
}

// A label that a component fills with a value: money, a speed, a percentage, a time.
bool valueText(std::string text) {
    // Blanks out each unit and currency sign, then accepts the text if only digits, signs and
    // spaces are left. "R$" and "US$" have to come before "$": with "$" taken out first, "R$ 50"
    // would leave an "R" and be refused. Empty text is accepted.
    for (const char* token :
         {"US$", "R$", "$", "\u20ac", "km/h", "mph", "ms", "fps", "\u00a0", "\u202f"}) {
        // Searching again from the start ends, because the space put in is part of no token. The
        // string_view gives the token's length in bytes, which is more than one for the euro sign
        // and the special spaces.
        for (size_t at = text.find(token); at != std::string::npos; at = text.find(token))
            text.replace(at, std::string_view(token).size(), " ");
    }
    return text.find_first_not_of("0123456789.,:%-+ ()") == std::string::npos;
}

TEST(Words, EveryLanguageHasEveryKeyAndEveryWidgetHasAKey) {
    auto all = tables();
    const StringTable& first = all.at(StringTable::languages().front());
    for (const auto& [lang, t] : all) {
        for (const auto& [key, text] : first.entries()) {
            EXPECT_TRUE(t.has(key)) << lang << " has no " << key;
            EXPECT_FALSE(text.empty()) << key;
        }
        // The loop above shows that no key of the first language is lacking; equal counts then
        // rule out extra keys in this one.
        EXPECT_EQ(t.entries().size(), first.entries().size()) << lang;
    }
    // Every button of every scene (shown or not) names a caption in the tables.
    for (const std::string& scene : sceneNames()) {
        std::ifstream in(kAssets + "/scenes/" + scene + ".json");
        const json j = json::parse(in);
        for (const json& o : j["objects"]) {
            for (const json& c : o.value("components", json::array())) {
                const std::string type = c["type"];
                if (type == "Button") {
                    EXPECT_TRUE(c.contains("captionKey") || c.contains("caption"))
                        << scene << ": button " << o["id"] << " has no caption";
                    if (c.contains("captionKey")) {
                        // Looking in the first table is enough, since the loop above has compared
                        // the keys of the other languages with it.
                        EXPECT_TRUE(first.has(c["captionKey"].get<std::string>()))
                            << scene << ": " << o["id"] << ": " << c["captionKey"];
                    }
                }
                // A label whose text is empty or absent needs no key: what it shows is written
                // while the game runs, and the next test looks at that.
                if (type == "Text" && !c.value("text", std::string()).empty()) {
                    EXPECT_TRUE(c.contains("textKey"))
                        << scene << ": label " << o["id"] << " has fixed words of its own";
                }
            }
        }
    }
}

// Each scene in each language: what shows on a button or label is the table's text, or a
// value a component wrote (money, speed); never a key that is missing, never an object name.
TEST(Words, EveryVisibleTextOfEveryScreenComesFromTheTable) {
    auto all = tables();
    for (const std::string& scene : sceneNames()) {
        for (const char* locale : {"pt_BR", "en_US", "es_ES"}) {
            SCOPED_TRACE(scene + " " + locale);
            GameSession s(scene, ":memory:", locale);
            s.play({frames(3)});
            const StringTable& t = all.at(locale);
            for (const auto& owned : s.world->objects()) {
                const SceneObject& o = *owned;
                // An object under an inactive parent is skipped too, as the player sees neither.
                if (!o.activeInHierarchy()) continue;
                if (auto* b = o.getComponent<Button>()) {
                    const std::string shown = b->shownCaption();
                    // A '[' anywhere in a caption fails the test, so no caption in the tables may
                    // use one.
                    EXPECT_EQ(shown.find('['), std::string::npos) << o.id << ": " << shown;
                    // A caption with arguments differs from the table's raw text once they are
                    // filled in, so only captions without arguments are compared word for word.
                    if (!b->captionKey.empty() && b->captionArgs.empty()) {
                        EXPECT_EQ(shown, t.text(b->captionKey)) << o.id;
                    }
                }
                if (auto* l = o.getComponent<TextLabel>()) {
                    if (l->text.empty()) continue;
                    if (!l->textKey.empty()) {
                        EXPECT_TRUE(t.has(l->textKey)) << o.id;
                        // The loading screen's label adds its percentage after its word.
                        if (l->textArgs.empty()) {
                            EXPECT_TRUE(l->text.starts_with(t.text(l->textKey))) << o.id;
                        }
                    } else {
                        // Without a key the label may hold only a value: "$1,234" passes, while a
                        // word such as "Resume" fails on its letters.
                        EXPECT_TRUE(valueText(l->text)) << o.id << ": \"" << l->text << "\"";
                    }
                }
            }
        }
    }
}

// "Continuar" is the caption for both 1 and 3, so in those cases it is the money format that tells
// the languages apart: "R$" in front for 1, the euro sign behind for 3.
TEST(Words, TheLanguageSettingChangesWordsAndMoneyTogether) {
    struct Case {
        int idioma;
        const char* resume;
        const char* money;
    } cases[] = {{1, "Continuar", "R$\u00a01.234"},
                 {2, "Resume", "$1,234"},
                 {3, "Continuar", "1.234\u00a0€"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idioma);
        GameSession s("world", ":memory:", "en_US");
        // Set after the session is made, because its constructor resets DataGame.
        DataGame::Dinheiro = 1234;
        s.play({frames(2)});
        s.object("settings").getComponent<Configuracoes>()->DefinirIdioma(c.idioma);
        s.play({frames(2)});
        EXPECT_EQ(s.object("wallet").getComponent<TextLabel>()->text, c.money);
        // The object is looked up by its name, which stays "Continuar" in each case, and not by
        // the caption under test. If several objects had that name the last would be used.
        SceneObject* resume = nullptr;
        for (const auto& o : s.world->objects())
            if (o->name == "Continuar") resume = o.get();
        ASSERT_NE(resume, nullptr);
        EXPECT_EQ(resume->getComponent<Button>()->shownCaption(), c.resume);
    }
    // A label's fixed words follow the language at once, even one set up before the change.
    GameSession s("road", ":memory:", "pt_BR");
    s.play({frames(1)});
    EXPECT_EQ(s.object("fineWarning").getComponent<TextLabel>()->text,
              "Multa por excesso de velocidade!");
    // The label was read in Portuguese above and is switched on only after the culture changes, so
    // words kept from its first setup would show up here.
    s.world->setCulture(Culture::named("es_ES"));
    s.play({frames(1)});
    s.object("fineWarning").setActive(true);
    s.play({frames(1)});
    EXPECT_EQ(s.object("fineWarning").getComponent<TextLabel>()->text,
              "¡Multa por exceso de velocidad!");
}

// --locale is the "device language": the settings' default choice keeps it on the map.
TEST(Words, TheLocaleOptionReachesTheMap) {
    // The language setting is not touched in this test, so the locale given here has to last
    // through the frames. The wallet's text shows that it reaches the labels as well as the World.
    GameSession s("world", ":memory:", "pt_BR");
    DataGame::Dinheiro = 50;
    s.play({frames(3)});
    EXPECT_EQ(s.world->culture().name(), "pt_BR");
    EXPECT_EQ(s.object("wallet").getComponent<TextLabel>()->text, "R$\u00a050");
}

}  // namespace
}  // namespace rodovia
