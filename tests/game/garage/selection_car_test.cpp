/*
 * Plays scripted steps against the garage scene and checks how the truck selector reflects and
 * changes DataGame::TruckIndex. The index is the shared state: a step writes it, a frame turns it
 * into active models, trucks and browse buttons, and clicks or direct operation calls move it.
 * Checks on what is shown therefore need a frame after the last change, while checks on the index
 * after a direct call do not. Other cases push the index or the selector's fields outside the
 * range the scene was built for.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tests/game/game_session.h"

namespace rodovia {
namespace {

using testing::frames;
using testing::GameSession;
using testing::json;
using testing::setGameState;

// Which entries of a numbered family are active.
std::vector<int> activeOf(GameSession& s, const std::string& prefix) {
    // Looks at suffixes 0 to 19 only and returns them in ascending order, so comparing with a
    // one-element list also proves that the other nineteen are off.
    std::vector<int> on;
    for (int i = 0; i < 20; ++i) {
        if (s.active(prefix + std::to_string(i))) on.push_back(i);
    }
    return on;
}

TEST(SelectionCar, ShowsOnlyTheSelectedTruckAndHidesBrowseButtonsAtTheEnds) {
    struct Case {
        int index;
        // Both ends of the twenty trucks and one in between: 0 has nothing before it and 19
        // nothing after it.
        bool previous, next;
    } cases[] = {{0, false, true}, {6, true, true}, {19, true, false}};
    for (const auto& c : cases) {
        GameSession s("garage");
        s.play({setGameState("TruckIndex", c.index), frames(1)});
        EXPECT_EQ(s.active("previous"), c.previous) << c.index;
        EXPECT_EQ(s.active("next"), c.next) << c.index;
        EXPECT_EQ(activeOf(s, "model"), std::vector<int>{c.index});
        EXPECT_EQ(activeOf(s, "truck"), std::vector<int>{c.index});
    }
}

TEST(SelectionCar, NextAndPreviousStepTheIndex) {
    GameSession s("garage");
    s.play({setGameState("TruckIndex", 5), frames(1), {{"click", "next"}}, frames(1)});
    EXPECT_EQ(DataGame::TruckIndex, 6);
    EXPECT_EQ(activeOf(s, "model"), std::vector<int>{6});
    // Both clicks come before a single frame and both count: 6 goes to 4, not 5.
    s.play({{{"click", "previous"}}, {{"click", "previous"}}, frames(1)});
    EXPECT_EQ(DataGame::TruckIndex, 4);
}

// A save or a script may start the index at either end of int: a step past it wraps around.
TEST(SelectionCar, AStepPastTheEndOfIntWrapsAround) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Calls the operation directly and no frame is played, so the selector never has to show a
    // truck for an index this far outside its arrays.
    auto call = [](const char* op) {
        return json{{"call", "selector"}, {"component", "SelectionCar"}, {"operation", op}};
    };
    GameSession s("garage");
    s.play({setGameState("TruckIndex", kMax), call("Proximo")});
    EXPECT_EQ(DataGame::TruckIndex, kMin);
    s.play({call("Anterior")});
    EXPECT_EQ(DataGame::TruckIndex, kMax);
}

TEST(SelectionCar, AFractionalLastIndexNeverHidesNext) {
    GameSession s("garage");
    // In the untouched scene index 19 hides next; with 19.5 in this field the same index leaves it
    // active.
    s.play({{{"set", "selector"},
             {"component", "SelectionCar"},
             {"field", "QuantidadeVeiculos"},
             {"value", 19.5}},
            setGameState("TruckIndex", 19),
            frames(1)});
    EXPECT_TRUE(s.active("next"));
}

TEST(SelectionCar, AnyStartButtonBringsTheSelectedTruckToLife) {
    GameSession s("garage");
    s.play({setGameState("TruckIndex", 3), frames(1)});
    // Without this check the later one would prove nothing, since the object might have been
    // active all along.
    ASSERT_FALSE(s.active("drivable"));
    // The 17 in the operation's name does not choose the truck: index 3 is still selected
    // afterwards.
    s.play({{{"call", "selector"}, {"component", "SelectionCar"}, {"operation", "Começar17"}},
            frames(1)});
    EXPECT_TRUE(s.active("drivable"));
    EXPECT_EQ(activeOf(s, "truck"), std::vector<int>{3});
    EXPECT_EQ(DataGame::TruckIndex, 3);
}

TEST(SelectionCar, AnIndexPastTheArraysIsLoggedAndTheFrameGoesOn) {
    GameSession s("garage");
    // The raised count does not lengthen Veiculos, so index 20 is one past its last entry, 19.
    json d = s.play({{{"set", "selector"},
                      {"component", "SelectionCar"},
                      {"field", "QuantidadeVeiculos"},
                      {"value", 25}},
                     setGameState("TruckIndex", 20),
                     frames(1)});
    ASSERT_FALSE(d["errors"].empty());
    std::string e = d["errors"][0];
    EXPECT_NE(e.find("SelectionCar on 'Selector' (id selector), frame tick: index 20 is outside "
                     "Veiculos of length 20"),
              std::string::npos)
        << e;
    // The other screens still ran: the wallet shows the money.
    EXPECT_EQ(d["objects"]["wallet"]["components"]["Text"]["text"], "$0");
}

TEST(SelectionCar, EmptyArraysStillDriveTheButtons) {
    GameSession s("garage");
    json empty = json::array();
    // Index 19 has no entry in either emptied array, yet the buttons end up as they do at the last
    // truck.
    s.play({{{"set", "selector"},
             {"component", "SelectionCar"},
             {"field", "Veiculos"},
             {"value", empty}},
            {{"set", "selector"},
             {"component", "SelectionCar"},
             {"field", "VeiculosProgramados"},
             {"value", empty}},
            setGameState("TruckIndex", 19),
            frames(1)});
    EXPECT_FALSE(s.active("next"));
    EXPECT_TRUE(s.active("previous"));
}

}  // namespace
}  // namespace rodovia
