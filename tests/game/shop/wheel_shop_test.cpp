/*
 * Plays the workshop scene's wheel shop through its buttons: browsing, buying, equipping, the
 * notice about money, and the saved state after a scene change. Presses act on the static DataGame
 * arrays at once, while mirrors, shown objects and saved prefs are checked after a frame, so the
 * place of frames(1) between presses is part of what is tested. Five sets have a price, yet
 * fifteen can be browsed, and several cases use the gap between the two.
 */
#include <gtest/gtest.h>

#include "tests/game/game_session.h"
#include "tests/game/shop/shop_steps.h"

namespace rodovia {
namespace {

using testing::click;
using testing::frames;
using testing::GameSession;
using testing::json;
using testing::setStatic;

// Wheel prices of the workshop scene.
constexpr float kPrices[5] = {8000, 12000, 18000, 25000, 35000};

// The sixty ids are fifteen sets of four wheels. They are collected in rising order, so a result
// can be compared with a sorted list.
std::vector<int> activeWheels(GameSession& s) {
    std::vector<int> on;
    for (int i = 0; i < 60; ++i) {
        if (s.active("wheel" + std::to_string(i))) on.push_back(i);
    }
    return on;
}

// Reading all five flags together lets one comparison prove both that a set is equipped and that
// the others are not.
std::vector<float> equipped() { return DataGame::EquiparRodasFloat.vector(); }

TEST(WheelShop, APlayerBuysAndEquipsTheSecondSet) {
    GameSession s("workshop");
    // 20000 covers set 1 at 12000 and leaves 8000.
    s.play({setStatic("Dinheiro", 20000), frames(1)});
    EXPECT_EQ(activeWheels(s), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(s.active("wheelPrevious"));

    s.play({click("wheelNext"), frames(1)});
    EXPECT_EQ(DataGame::RodasIndex, 1);
    EXPECT_EQ(activeWheels(s), (std::vector<int>{4, 5, 6, 7}));
    EXPECT_TRUE(s.active("wheelPrevious"));

    // No frame is played after this press: the ownership flag and the money must change within the
    // press itself.
    s.play({click("wheelBuy")});
    EXPECT_EQ(DataGame::RodasFloat[1], 1.0f);
    EXPECT_EQ(DataGame::Dinheiro, 20000 - kPrices[1]);
    EXPECT_FALSE(DataGame::RodasBool[1]);  // the mirror follows at the shop's tick
    json d = s.play({frames(1)});
    EXPECT_EQ(d["prefs"]["Roda1"], 1.0);
    EXPECT_EQ(d["prefs"]["Dinheiro"], 20000 - kPrices[1]);
    EXPECT_TRUE(DataGame::RodasBool[1]);
    EXPECT_FALSE(s.active("noMoney"));

    d = s.play({click("wheelEquip"), frames(1)});
    EXPECT_EQ(equipped(), (std::vector<float>{0, 1, 0, 0, 0}));
    EXPECT_EQ(d["prefs"]["EquiparRoda1"], 1.0);
    EXPECT_TRUE(DataGame::EquiparRodasBool[1]);

    // Another set equipped takes the place of the first; the equipped one pressed again goes.
    s.play({click("wheelNext"), frames(1), click("wheelEquip"), frames(1)});
    EXPECT_EQ(equipped(), (std::vector<float>{0, 0, 1, 0, 0}));
    d = s.play({click("wheelEquip"), frames(1)});
    EXPECT_EQ(equipped(), (std::vector<float>{0, 0, 0, 0, 0}));
    EXPECT_EQ(d["prefs"]["EquiparRoda2"], 0.0);
    EXPECT_EQ(d["errors"], json::array());
}

TEST(WheelShop, ShowsExactlyTheSelectedSet) {
    struct Case {
        int index;
        // Set i shows wheels 4i to 4i + 3, so set 3 shows 12 to 15 and set 14 shows 56 to 59. For
        // index 15, past the last set, wheel 15 alone is expected.
        std::vector<int> active;
    } cases[] = {{0, {0, 1, 2, 3}}, {3, {12, 13, 14, 15}}, {14, {56, 57, 58, 59}}, {15, {15}}};
    for (const auto& c : cases) {
        GameSession s("workshop");
        s.play({setStatic("RodasIndex", c.index), frames(1)});
        EXPECT_EQ(activeWheels(s), c.active) << c.index;
    }
}

TEST(WheelShop, BrowsingStopsAtTheLastSet) {
    GameSession s("workshop");
    std::vector<json> steps = {frames(1)};  // the start hook adds the browse listeners
    // Fourteen presses lead from set 0 to set 14, the last. The frame after each lets the buttons
    // follow the index before the next press.
    for (int i = 0; i < 14; ++i) {
        steps.push_back(click("wheelNext"));
        steps.push_back(frames(1));
    }
    json d = s.play(steps);
    EXPECT_EQ(DataGame::RodasIndex, 14);
    EXPECT_FALSE(s.active("wheelNext"));
    EXPECT_TRUE(s.active("wheelPrevious"));
    d = s.play({click("wheelNext"), frames(1)});  // hidden: ignored
    EXPECT_EQ(DataGame::RodasIndex, 14);
    // The press on the hidden button is reported as one error in the dump and does not reach the
    // shop.
    EXPECT_EQ(d["errors"].size(), 1u);
}

TEST(WheelShop, TheNoticeShowsWhenNothingCanBeBought) {
    struct Case {
        const char* name;
        int index;
        float money;
        // The price itself is enough: 18000 buys set 2 and leaves 0, while 17999 buys nothing.
        // Index 7 has no price, so even a million does not help.
        bool bought;
    } cases[] = {{"exactly the price", 2, kPrices[2], true},
                 {"one unit short", 2, kPrices[2] - 1, false},
                 {"a set not for sale", 7, 1e6f, false}};
    for (const auto& c : cases) {
        GameSession s("workshop");
        s.play({setStatic("RodasIndex", c.index), setStatic("Dinheiro", c.money), frames(1),
                click("wheelBuy"), frames(1)});
        EXPECT_EQ(s.active("noMoney"), !c.bought) << c.name;
        EXPECT_EQ(DataGame::Dinheiro, c.bought ? 0.0f : c.money) << c.name;
        for (int k = 0; k < 5; ++k) {
            // For index 7 no k matches, so the check requires all five flags to stay 0.
            EXPECT_EQ(DataGame::RodasFloat[k], c.bought && k == c.index ? 1.0f : 0.0f) << c.name;
        }
        if (!c.bought) {
            s.play({frames(3)});
            EXPECT_TRUE(s.active("noMoney")) << c.name << ": the shop never hides it";
            s.play({click("noMoneyClose"), frames(1)});
            EXPECT_FALSE(s.active("noMoney")) << c.name;
        }
    }
}

TEST(WheelShop, AnOwnedSetIsNotChargedAgainNorCalledAShortage) {
    // Each amount exposes a different mistake: with a million a second charge would show in the
    // money, and with nothing a second attempt to buy would bring up the notice.
    for (float money : {1e6f, 0.0f}) {
        GameSession s("workshop");
        // Exactly the price of set 0 is given, so the one purchase uses up the money before the
        // tested amount is set.
        s.play({setStatic("Dinheiro", kPrices[0]), frames(1), click("wheelBuy"), frames(1)});
        ASSERT_EQ(DataGame::RodasFloat[0], 1.0f);
        s.play({setStatic("Dinheiro", money), click("wheelBuy"), click("wheelBuy"), frames(1)});
        EXPECT_EQ(DataGame::Dinheiro, money);
        EXPECT_EQ(DataGame::RodasFloat[0], 1.0f);
        EXPECT_FALSE(s.active("noMoney")) << money;
    }
}

TEST(WheelShop, TwoEquipPressesInOneFrameBothEquipAndOwnershipIsNotNeeded) {
    GameSession s("workshop");
    // Without a frame between them the second press does not undo the first. In the buying test,
    // where a frame lies between, pressing again takes the set off.
    s.play({setStatic("RodasIndex", 4), frames(1), click("wheelEquip"), click("wheelEquip")});
    EXPECT_EQ(equipped(), (std::vector<float>{0, 0, 0, 0, 1}));
    // Set 4 was equipped without having been bought.
    EXPECT_EQ(DataGame::RodasFloat[4], 0.0f);
    // Outside the five sets for sale a press unequips all.
    s.play({frames(1), setStatic("RodasIndex", 9), click("wheelEquip")});
    EXPECT_EQ(equipped(), (std::vector<float>{0, 0, 0, 0, 0}));
}

TEST(WheelShop, BoughtWheelsAndMoneyComeBackAfterTheGarage) {
    GameSession s("workshop");
    // Two presses lead to set 2 at 18000, which leaves 32000. The two frames at the end let the
    // change to the garage happen before the scene name is read.
    s.play({setStatic("Dinheiro", 50000), frames(1), click("wheelNext"), frames(1),
            click("wheelNext"), frames(1), click("wheelBuy"), frames(1), click("wheelEquip"),
            frames(1), click("backToGarage"), frames(2)});
    EXPECT_EQ(s.world->sceneName(), "garage");
    // The garage's own store object reloads what the workshop saved; nothing was lost.
    DataGame::Dinheiro = 0;
    // Statics outlive a scene change, so the money and this flag are cleared to prove that loading
    // brings them back from what was saved.
    DataGame::RodasFloat[2] = 0;
    json d = s.play({{{"load", "workshop"}}, frames(2)});
    EXPECT_EQ(d["scene"], "workshop");
    EXPECT_EQ(DataGame::Dinheiro, 50000 - kPrices[2]);
    EXPECT_EQ(DataGame::RodasFloat[2], 1.0f);
    EXPECT_EQ(DataGame::EquiparRodasFloat[2], 1.0f);
    EXPECT_EQ(d["errors"], json::array());
}

}  // namespace
}  // namespace rodovia
