/*
 * Plays button clicks in the road scene and checks which cargoes show and what the wallet holds. A
 * cargo button picks the job; delivering pays for the last one picked, hides the cargoes and
 * leaves no job to pay again. The wallet is the static DataGame::Dinheiro, and the amounts
 * expected are absolute, so the tests rely on a new session starting it at zero.
 */
#include <gtest/gtest.h>

#include "game/road/Trabalho.h"
#include "tests/game/road/road_session.h"

namespace rodovia {
namespace {

using namespace testing;

int shownCargo(GameSession& s) {
    int shown = 0;
    for (int k = 1; k <= 7; ++k) {
        // With cargoes 2 and 5 visible, shown goes 0, 2, 25; with none it stays 0.
        if (s.active("cargo" + std::to_string(k))) shown = shown * 10 + k;
    }
    return shown;  // digits of the visible cargoes, in order
}

TEST(Cargo, DeliveringPaysTheChosenCargoOnceAndHidesIt) {
    GameSession s("road");
    s.play({frames(1), {{"click", "cargoButton3"}}, frames(1)});
    EXPECT_EQ(shownCargo(s), 3);
    json d = s.play({{{"click", "deliver"}}, frames(1)});
    EXPECT_EQ(DataGame::Dinheiro, 1500.0f);
    EXPECT_EQ(shownCargo(s), 0);
    s.play({{{"click", "deliver"}}, frames(1)});
    EXPECT_EQ(DataGame::Dinheiro, 1500.0f) << "no job, no pay";
    d = s.play({frames(1)});
    EXPECT_EQ(d["prefs"]["Dinheiro"], 1500.0);
    EXPECT_EQ(text(s, "wallet"), "$1,500");
}

TEST(Cargo, SwitchingCargoesKeepsBothShownAndPaysOnlyTheLast) {
    GameSession s("road");
    s.play({frames(1),
            {{"click", "cargoButton2"}},
            frames(1),
            {{"click", "cargoButton5"}},
            frames(1)});
    EXPECT_EQ(shownCargo(s), 25);
    EXPECT_EQ(component<Trabalho>(s, "jobs").IdCarga, 5);
    s.play({{{"click", "deliver"}}, frames(1)});
    // This is cargo 5's pay alone; adding the 1200 of cargo 2 would give 3700.
    EXPECT_EQ(DataGame::Dinheiro, 2500.0f);
    EXPECT_EQ(shownCargo(s), 0);
}

TEST(Cargo, EveryButtonChoosesItsOwnCargo) {
    GameSession s("road");
    const float pay[] = {800, 1200, 1500, 2000, 2500, 3200, 4000};
    float total = 0;
    for (int k = 1; k <= 7; ++k) {
        s.play({{{"click", "cargoButton" + std::to_string(k)}}, frames(1)});
        EXPECT_EQ(component<Trabalho>(s, "jobs").IdCarga, k);
        s.play({{{"click", "deliver"}}, frames(1)});
        // The session is shared by all seven rounds, so the pay adds up: 800, 2000, 3500 and so
        // on.
        total += pay[k - 1];
        EXPECT_EQ(DataGame::Dinheiro, total);
    }
}

TEST(Road, TheGarageButtonLeavesForTheGarage) {
    GameSession s("road");
    json d = s.play({frames(1), {{"click", "toGarage"}}, frames(2)});
    EXPECT_EQ(d["scene"], "garage");
}

}  // namespace
}  // namespace rodovia
