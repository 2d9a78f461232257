/*
 * Drives the truck through the toll in the road scene and checks when the barrier opens and what
 * is charged. Paying sets a flag on the booth, and the gate's trigger opens the barrier when the
 * truck enters with the toll paid. The tests depend on frame counts at 1/60 s to look before,
 * during and after the passage, and on the wallet starting at zero in a new session.
 */
#include <gtest/gtest.h>

#include "game/road/Pedagio.h"
#include "game/road/TriggerCancela.h"
#include "tests/game/road/road_session.h"

namespace rodovia {
namespace {

using namespace testing;

// Angles above 180 are folded to negative ones, so 350 becomes -10 and an arm resting slightly
// below zero still counts as nearly closed.
float armAngle(GameSession& s) {
    float z = s.object("barrierArm").transform.localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}
bool barrierOpen(GameSession& s) { return component<TriggerCancela>(s, "tollGate").AbreCancela; }

// The barrier volume spans z 98..102 and the 8 m truck reaches 4 m ahead of its origin: from
// z = 85 at 10 m/s it is inside from about 0.9 s to 2.1 s.
TEST(Toll, PaidTollOpensTheBarrierWhileTheTruckPassesThenClosesIt) {
    GameSession s("road");
    s.play({frames(1), {{"click", "payToll"}}, frames(1)});
    EXPECT_EQ(DataGame::Dinheiro, -50.0f) << "the toll may take the money below zero";
    s.play(driveFrom(85, 10));
    // The checks fall at 48, 72, 112 and 142 frames, that is 0.8, 1.2, 1.87 and 2.37 s: before the
    // entry, twice inside, and after the exit.
    s.play({frames(48)});
    EXPECT_FALSE(barrierOpen(s));
    s.play({frames(24)});
    EXPECT_TRUE(barrierOpen(s));
    s.play({frames(40)});
    EXPECT_TRUE(barrierOpen(s)) << "still inside";
    EXPECT_GT(armAngle(s), 40.0f) << "swinging open";
    s.play({frames(30)});
    EXPECT_FALSE(barrierOpen(s));
    s.play({frames(300)});
    EXPECT_NEAR(armAngle(s), 0.0f, 1.0f) << "closed again";

    // Every later passage opens it without paying again.
    s.play(driveFrom(85, 10));
    s.play({frames(80)});
    EXPECT_TRUE(barrierOpen(s));
    EXPECT_EQ(DataGame::Dinheiro, -50.0f);
}

TEST(Toll, UnpaidTollKeepsTheBarrierClosed) {
    GameSession s("road");
    s.play(driveFrom(85, 10));
    // 200 frames at 10 m/s take the truck from z = 85 to about 118, which shows that a closed
    // barrier does not stop it.
    s.play({frames(200)});
    EXPECT_FALSE(barrierOpen(s));
    EXPECT_EQ(armAngle(s), 0.0f);
    EXPECT_EQ(DataGame::Dinheiro, 0.0f);
    EXPECT_GT(s.object("truck").transform.position().z, 110.0f) << "the truck drove through";
}

TEST(Toll, PayingAPaidTollAgainChargesNothing) {
    GameSession s("road");
    // The second press comes without a frame in between and the direct call comes a frame later,
    // so the paid state has to take effect within the first press.
    json d =
        s.play({frames(1),
                {{"click", "payToll"}},
                {{"click", "payToll"}},
                frames(1),
                {{"call", "tollBooth"}, {"component", "Pedagio"}, {"operation", "CobrarPedagio"}},
                frames(1)});
    EXPECT_EQ(DataGame::Dinheiro, -50.0f);
    EXPECT_TRUE(component<Pedagio>(s, "tollBooth").PedagioPago);
    EXPECT_EQ(d["prefs"]["Dinheiro"], -50.0);
    EXPECT_EQ(text(s, "wallet"), "-$50");
}

TEST(Toll, PayingWhileInsideOpensOnlyAtTheNextEntry) {
    GameSession s("road");
    // Standing at z = 96 the nose is at 100, inside the volume; at z = 80 it is at 84, outside.
    // The frames played after each move let the exit and the new entry be noticed.
    s.play(driveFrom(96, 0));
    s.play({frames(10), {{"click", "payToll"}}, frames(30)});
    EXPECT_FALSE(barrierOpen(s));
    s.play(driveFrom(80, 0));
    s.play({frames(5)});
    s.play(driveFrom(96, 0));
    s.play({frames(5)});
    EXPECT_TRUE(barrierOpen(s));
}

}  // namespace
}  // namespace rodovia
