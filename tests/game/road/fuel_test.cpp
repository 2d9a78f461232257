#include <gtest/gtest.h>

#include "game/road/Abastecer.h"
#include "game/road/Gasolina.h"
#include "tests/game/road/road_session.h"

namespace rodovia {
namespace {

using namespace testing;

// Runs the tank dry at 50 units a second, presses refuel and plays frames of `dt` until the
// station hands back. Returns the number of frames the fill took.
int runDryAndRefuel(GameSession& s, double dt) {
    s.play({frames(1),
            {{"set", "fuel"}, {"component", "Gasolina"}, {"field", "Velocidade"}, {"value", 50}}});
    s.play({framesAt(static_cast<int>(2.5 / dt), dt)});
    EXPECT_TRUE(s.active("fuelWarning"));
    EXPECT_FALSE(component<Gasolina>(s, "fuel").enabled);
    EXPECT_TRUE(component<Abastecer>(s, "station").enabled);
    s.play({{{"click", "refuel"}}});
    int n = 0;
    while (component<Abastecer>(s, "station").enabled && n < 1000) {
        s.play({framesAt(1, dt)});
        ++n;
    }
    return n;
}

TEST(Fuel, RunningDryShowsTheWarningAndRefuellingChargesTheBillOnceFull) {
    GameSession s("road");
    s.play({frames(2)});
    EXPECT_FALSE(s.active("fuelWarning"));
    EXPECT_LT(component<Slider>(s, "fuelGauge").value(), 100.0f) << "burning while driving";

    const int n = runDryAndRefuel(s, 1.0 / 60);
    const Gasolina& fuel = component<Gasolina>(s, "fuel");
    EXPECT_TRUE(fuel.enabled);
    EXPECT_FALSE(component<Abastecer>(s, "station").Abastecendo);
    EXPECT_GT(fuel.GasolinaTruck, 100.0f) << "the last frame's fill is kept";
    EXPECT_EQ(fuel.PrecoTotal, 0.0f);
    // One sixth of the 6.00 unit price per sixtieth of a second of filling, whoever pays.
    EXPECT_NEAR(DataGame::Dinheiro, -static_cast<float>(n), 1e-3f * static_cast<float>(n));
    EXPECT_EQ(text(s, "fuelPrice"), "$6");

    json d = s.play({frames(2)});
    EXPECT_FALSE(s.active("fuelWarning"));
    EXPECT_EQ(d["prefs"]["Dinheiro"], DataGame::Dinheiro) << "the wallet saves the bill";
    EXPECT_EQ(text(s, "wallet"), "-$" + std::to_string(n));
}

TEST(Fuel, TheSameFillCostsTheSameAtThirtyAndSixtyFramesPerSecond) {
    float bill[2];
    int i = 0;
    for (double dt : {1.0 / 60, 1.0 / 30}) {
        GameSession s("road");
        runDryAndRefuel(s, dt);
        bill[i++] = -DataGame::Dinheiro;
    }
    // A fill ends on the frame after the gauge reads full, and the summed frame times may need
    // one more frame to get there: at most two 30 fps frames apart (a bill charged per frame
    // would be half at 30 fps).
    EXPECT_NEAR(bill[0], 121.0f, 1.01f);
    EXPECT_NEAR(bill[1], bill[0], 4.01f);
}

TEST(Fuel, RefuelPressedWhileDrivingOnlyArmsTheStation) {
    GameSession s("road");
    s.play({frames(1), {{"click", "refuel"}}, frames(30)});
    EXPECT_TRUE(component<Abastecer>(s, "station").Abastecendo);
    EXPECT_TRUE(component<Gasolina>(s, "fuel").enabled);
    EXPECT_EQ(DataGame::Dinheiro, 0.0f);
    EXPECT_NEAR(component<Gasolina>(s, "fuel").GasolinaTruck, 100 - 0.5f * 31 / 60, 1e-3f);
}

}  // namespace
}  // namespace rodovia
