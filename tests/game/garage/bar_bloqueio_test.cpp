/*
 * Checks how the garage's BarBloqueio component sells trucks and which of the lock, buy and start
 * objects it shows for the selected one. The tests put the price, the selection and the money in
 * place as steps, play a frame so that the bar takes them in, and then read the objects, DataGame
 * and the saved preferences. A purchase changes the money and TrucksFloat at once, while the
 * preferences, TrucksBool and the buttons follow on the next frame.
 */
#include <gtest/gtest.h>

#include "tests/game/game_session.h"

namespace rodovia {
namespace {

using testing::frames;
using testing::GameSession;
using testing::json;
using testing::setGameState;

// Replaces the whole list of 20 prices: 50000 for each truck but the given one. The index is not
// checked, so it must be from 0 to 19.
json setPrice(int truck, float price) {
    std::vector<float> prices(20, 50000.0f);
    prices[truck] = price;
    return {{"set", "bar"},
            {"component", "BarBloqueio"},
            {"field", "ValorVeiculos"},
            {"value", prices}};
}
json call(const char* op) {
    return {{"call", "bar"}, {"component", "BarBloqueio"}, {"operation", op}};
}

TEST(BarBloqueio, BuyingWithExactlyThePriceOwnsTheTruckNextFrame) {
    GameSession s("garage");
    // Money equal to the price is the edge case: 1000 - 1000 leaves 0, and the sale must still go
    // through.
    s.play({setPrice(3, 1000), setGameState("TruckIndex", 3), setGameState("Dinheiro", 1000),
            frames(1)});
    EXPECT_TRUE(s.active("lock"));
    EXPECT_TRUE(s.active("buy3"));
    s.play({call("Comprar03")});
    // No frame has been played since the call, so this is the purchase's own doing and not the
    // tick's.
    EXPECT_EQ(DataGame::TrucksFloat[3], 1.0f);
    EXPECT_EQ(DataGame::Dinheiro, 0.0f);
    EXPECT_FALSE(DataGame::TrucksBool[3]);  // the mirror waits for the bar's tick
    json d = s.play({frames(1)});
    EXPECT_EQ(d["prefs"]["Truck3"], 1.0);
    EXPECT_TRUE(DataGame::TrucksBool[3]);
    EXPECT_EQ(d["objects"]["bar"]["components"]["BarBloqueio"]["BoolsCars"][3], true);
    EXPECT_FALSE(s.active("lock"));
    EXPECT_FALSE(s.active("buy3"));
    EXPECT_TRUE(s.active("start3"));
}

TEST(BarBloqueio, RefusesWhatItCannotSell) {
    struct Case {
        const char* name;
        int selected;
        const char* op;
        // 999 is one short of the price of 1000. In the second case there is money enough for any
        // truck, so only the mismatch between the selection and the operation can stop the sale.
        float money;
    } cases[] = {{"too little money", 3, "Comprar03", 999},
                 {"not the selected truck", 7, "Comprar08", 1e6f}};
    for (const auto& c : cases) {
        GameSession s("garage");
        s.play({setPrice(3, 1000), setGameState("TruckIndex", c.selected),
                setGameState("Dinheiro", c.money), frames(1), call(c.op), frames(1)});
        EXPECT_EQ(DataGame::Dinheiro, c.money) << c.name;
        for (int i = 0; i < 20; ++i) EXPECT_EQ(DataGame::TrucksFloat[i], 0.0f) << c.name;
        EXPECT_TRUE(s.active("lock")) << c.name;
        EXPECT_TRUE(s.active("buy" + std::to_string(c.selected))) << c.name;
    }
}

TEST(BarBloqueio, ATruckOwnedOnAnEarlierRunOffersItsStartAtOnce) {
    // The session starts without a scene so that the saved value is there before the garage loads
    // and reads it.
    GameSession s("");
    s.world->prefs().setFloat("Truck12", 1.0f);
    ASSERT_FALSE(s.world->loadSceneNow("garage"));
    s.play({setGameState("TruckIndex", 12), frames(1)});
    EXPECT_TRUE(s.active("start12"));
    EXPECT_FALSE(s.active("buy12"));
    EXPECT_FALSE(s.active("lock"));
}

TEST(BarBloqueio, APresetLatchOffersStartWithoutOwning) {
    GameSession s("garage");  // the garage presets truck 0 as everyone's first truck
    json d = s.play({frames(2)});
    EXPECT_TRUE(s.active("start0"));
    EXPECT_FALSE(s.active("lock"));
    // The start button shows although the saved value is still 0, so the preset does not count as
    // a purchase.
    EXPECT_EQ(d["prefs"]["Truck0"], 0.0);
}

TEST(BarBloqueio, AnIndexOutsideTheTrucksOnlySavesAndMirrors) {
    // The nearest values outside the valid range of 0 to 19, one on each side.
    for (int t : {-1, 20}) {
        GameSession s("garage");
        s.play({setPrice(4, 1234), setGameState("TruckIndex", 4), frames(1)});
        EXPECT_EQ(s.object("price").getComponent<TextLabel>()->text, "$1,234");
        // Written directly, without a purchase: its arrival in the preferences and in TrucksBool
        // proves that the tick ran, while the price and buttons stay as truck 4 left them.
        DataGame::TrucksFloat[5] = 1.0f;
        json d = s.play({setGameState("TruckIndex", t), frames(1)});
        EXPECT_EQ(d["prefs"]["Truck5"], 1.0) << t;
        EXPECT_TRUE(DataGame::TrucksBool[5]) << t;
        EXPECT_EQ(s.object("price").getComponent<TextLabel>()->text, "$1,234") << t;
        EXPECT_TRUE(s.active("buy4")) << t;
        EXPECT_TRUE(s.active("lock")) << t;
    }
}

TEST(BarBloqueio, PriceFollowsTheCulture) {
    struct Case {
        const char* locale;
        const char* text;
    } cases[] = {{"en_US", "$460,000"}, {"pt_BR", "R$\u00a0460.000"}, {"de_DE", "460.000\u00a0€"}};
    for (const auto& c : cases) {
        GameSession s("garage", ":memory:", c.locale);
        // No price is set here, so the amount is the one the garage scene itself holds for truck
        // 19.
        s.play({setGameState("TruckIndex", 19), frames(1)});
        EXPECT_EQ(s.object("price").getComponent<TextLabel>()->text, c.text) << c.locale;
    }
}

}  // namespace
}  // namespace rodovia
