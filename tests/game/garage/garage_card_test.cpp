#include <gtest/gtest.h>

#include "engine/ui/text_label.h"
#include "tests/game/game_session.h"

namespace rodovia {
namespace {

using testing::frames;
using testing::GameSession;
using testing::json;
using testing::setGameState;

// The card of the selected truck, in the player's language and number format, from the
// truck's own vehicle data; an owned truck says so where a locked one shows its price.
TEST(GarageCard, NamesTheSelectedTruckItsClassAndFiguresInThePlayersLanguage) {
    struct Case {
        const char* locale;
        int index;
        const char *name, *truckClass, *stats;
        bool owned;
    } cases[] = {
        {"pt_BR", 0, "Leve", "Caminhão leve", "170 cv  ·  110 km/h  ·  6,5 t", true},
        {"en_US", 7, "Tanker", "Heavy truck", "408 hp  ·  98 km/h  ·  32.7 t", false},
        {"es_ES", 19, "Furgón 8x4", "Camión pesado", "476 CV  ·  96 km/h  ·  37,2 t", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        GameSession s("world", ":memory:", c.locale);
        s.play({frames(1), setGameState("TruckIndex", c.index), frames(2)});
        auto text = [&](const char* id) { return s.object(id).getComponent<TextLabel>()->text; };
        EXPECT_EQ(text("truckName"), c.name);
        EXPECT_EQ(text("truckClass"), c.truckClass);
        EXPECT_EQ(text("truckStats"), c.stats);
        EXPECT_EQ(s.active("owned"), c.owned);
        EXPECT_EQ(s.active("price"), !c.owned);
        EXPECT_EQ(s.active("lock"), !c.owned);
    }
}

TEST(GarageCard, ABoughtTruckSaysOwnedInsteadOfItsPrice) {
    GameSession s("world");
    s.play({frames(1), setGameState("TruckIndex", 3), frames(1)});
    ASSERT_TRUE(s.active("price"));
    DataGame::Dinheiro = 1e6f;
    s.play({{{"click", "buy3"}}, frames(2)});
    EXPECT_FALSE(s.active("price"));
    EXPECT_TRUE(s.active("owned"));
    EXPECT_EQ(s.object("owned").getComponent<TextLabel>()->text, "In your garage");
    EXPECT_FALSE(s.active("lock"));  // and with it the padlock over the truck
}

}  // namespace
}  // namespace rodovia
