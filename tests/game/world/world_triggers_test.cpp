// What the player sees of teleports, town buttons, show-while-inside volumes, the panel of the
// "Player" volume and distance culling.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/quaternion.h"
#include "tests/game/game_session.h"

namespace rodovia::testing {
namespace {

// These tests mostly skip the physics and call dispatchTrigger with a volume, the other body and
// true for entering or false for leaving. Some effects show as soon as the call returns, while the
// panel and the culling need a played frame, so where frames(1) stands matters. Each test builds
// its own session, and changes to tags, fields or positions end with it.
const std::string kScene = std::string(RODOVIA_TEST_DATA_DIR) + "/world_triggers.json";

// Failures are reported at the lines in this helper, so a caller that loops needs a SCOPED_TRACE
// to tell which case failed.
void expectAt(SceneObject& o, Vector3 p) {
    Vector3 at = o.transform.position();
    EXPECT_NEAR(at.x, p.x, 1e-4);
    EXPECT_NEAR(at.y, p.y, 1e-4);
    EXPECT_NEAR(at.z, p.z, 1e-4);
}

TEST(Teleporting, AnyBodyEnteringMovesThePlayerKeepingItsHeading) {
    GameSession s(kScene);
    s.play({frames(1)});
    // Copied before the trigger fires, since the check below needs the earlier rotation; it
    // compares the angle between the two rather than their components.
    const Quaternion heading = s.object("truck").transform.rotation();
    // Traffic entering the volume sends the player all the same.
    s.world->dispatchTrigger(s.object("teleport"), s.object("car"), true);
    expectAt(s.object("truck"), {500, 2, -40});
    EXPECT_LT(angle(s.object("truck").transform.rotation(), heading), 1e-3f);
    // The car set off the volume yet stays where it was: the body that enters is not the one that
    // is moved.
    expectAt(s.object("car"), {100, 0, 0});
    // Leaving does nothing.
    s.object("truck").transform.setPosition({1, 1, 1});
    s.world->dispatchTrigger(s.object("teleport"), s.object("car"), false);
    expectAt(s.object("truck"), {1, 1, 1});
}

TEST(TP_Script, EachTownButtonPlacesTheTruckThere) {
    struct Case {
        const char* button;
        Vector3 town;
    };
    for (const Case& c : {Case{"city1", {10, 1, 10}}, Case{"city2", {500, 2, -40}},
                          Case{"city3", {-300, 0, 900}}}) {
        // A new session for each button starts the truck from the scene's own position, so one
        // town's result cannot pass for the next.
        GameSession s(kScene);
        s.play({frames(1), {{"click", c.button}}, frames(1)});
        SCOPED_TRACE(c.button);
        expectAt(s.object("truck"), c.town);
        // The click changes the position only: the truck still has its yaw of 30 degrees in each
        // town.
        EXPECT_NEAR(s.object("truck").transform.eulerAngles().y, 30, 1e-3);
    }
}

TEST(Trigger, ShowsWhileInsideAndTheFirstToLeaveHides) {
    GameSession s(kScene);
    s.play({frames(1)});
    World& w = *s.world;
    w.dispatchTrigger(s.object("show_zone"), s.object("truck"), true);
    EXPECT_TRUE(s.active("sign"));
    w.dispatchTrigger(s.object("show_zone"), s.object("car"), true);
    // Bodies inside are not counted. Truck in, car in, car out leaves one body inside, yet the
    // single exit hides the sign.
    w.dispatchTrigger(s.object("show_zone"), s.object("car"), false);
    EXPECT_FALSE(s.active("sign")) << "the truck is still inside, but one body left";
}

TEST(WorldTriggers, DisabledComponentsStillHearTheirVolumes) {
    // A disabled Trigger or Teleporting still reacts (a trigger may be what enables it).
    GameSession s(kScene);
    s.play(
        {{{"set", "show_zone"}, {"component", "Trigger"}, {"field", "enabled"}, {"value", false}},
         {{"set", "teleport"},
          {"component", "Teleporting"},
          {"field", "enabled"},
          {"value", false}},
         frames(1)});
    // The frame played above has already applied both enabled = false settings, so these calls
    // reach components that are disabled.
    s.world->dispatchTrigger(s.object("show_zone"), s.object("truck"), true);
    EXPECT_TRUE(s.active("sign"));
    s.world->dispatchTrigger(s.object("teleport"), s.object("car"), true);
    expectAt(s.object("truck"), {500, 2, -40});
    EXPECT_EQ(s.world->log().errorCount(), 0u);
}

TEST(OffCanvas, PanelFollowsThePlayerTagAtTheNextFrame) {
    GameSession s(kScene);
    s.play({frames(1)});
    World& w = *s.world;
    // A frame is played before the check because the panel changes only on the tick; checking at
    // once would pass even if the car did open it.
    w.dispatchTrigger(s.object("panel_zone"), s.object("car"), true);
    s.play({frames(1)});
    EXPECT_FALSE(s.active("panel")) << "traffic does not open the panel";

    w.dispatchTrigger(s.object("panel_zone"), s.object("truck"), true);
    EXPECT_FALSE(s.active("panel")) << "the panel waits for the frame tick";
    json d = s.play({frames(1)});
    EXPECT_TRUE(s.active("panel"));
    EXPECT_EQ(d["objects"]["panel_zone"]["components"]["OffCanvas"]["ToDentro"], true);

    w.dispatchTrigger(s.object("panel_zone"), s.object("car"), false);
    s.play({frames(1)});
    EXPECT_TRUE(s.active("panel")) << "traffic leaving does not close it";

    // The tag is compared exactly.
    s.object("truck").tag = "player";
    w.dispatchTrigger(s.object("panel_zone"), s.object("truck"), false);
    s.play({frames(1)});
    EXPECT_TRUE(s.active("panel"));
    s.object("truck").tag = "Player";
    w.dispatchTrigger(s.object("panel_zone"), s.object("truck"), false);
    s.play({frames(1)});
    EXPECT_FALSE(s.active("panel"));
}

TEST(Otimizacao, CullsByStrictDistanceAndBringsObjectsBack) {
    GameSession s(kScene);
    json d = s.play({frames(1)});
    EXPECT_TRUE(s.active("tree_near"));
    EXPECT_FALSE(s.active("tree_edge")) << "exactly at the limit is culled";
    EXPECT_FALSE(s.active("tree_far"));
    auto& culling = d["objects"]["culling"]["components"]["Otimizacao"];
    EXPECT_EQ(culling["JOGADOR"], "truck");
    // The field holds one distance at a time, so after a frame it keeps the one measured last, not
    // the nearest or the largest.
    EXPECT_NEAR(culling["DistanciaDoPlayer"].get<float>(), 42.4264f, 1e-3)
        << "the last object's distance";

    // The far tree, inactive so far, is measured all the same and comes back.
    s.play({{{"move", "truck"}, {"position", {30, 0, 20}}}, frames(1)});
    EXPECT_TRUE(s.active("tree_near"));
    EXPECT_FALSE(s.active("tree_edge"));
    EXPECT_TRUE(s.active("tree_far"));

    s.play({{{"move", "truck"}, {"position", {0, 200, 0}}}, frames(1)});
    EXPECT_FALSE(s.active("tree_near"));
    EXPECT_FALSE(s.active("tree_far"));

    // This is the position where the near and far trees were both shown, so the limit of 0 alone
    // hides them now. As the comparison is strict, even a distance of 0 is not below a limit of 0.
    s.play({{{"move", "truck"}, {"position", {30, 0, 20}}},
            {{"set", "culling"},
             {"component", "Otimizacao"},
             {"field", "DistanciaMaxima"},
             {"value", 0}},
            frames(1)});
    EXPECT_FALSE(s.active("tree_near"));
    EXPECT_FALSE(s.active("tree_edge"));
    EXPECT_FALSE(s.active("tree_far"));
}

TEST(Otimizacao, WithoutAPlayerNothingIsCulled) {
    GameSession s(kScene);
    // The tag has to go before the first frame, because one frame with a player would already hide
    // tree_edge.
    s.object("truck").tag = "Untagged";
    json d = s.play({frames(2)});
    EXPECT_TRUE(s.active("tree_near"));
    EXPECT_TRUE(s.active("tree_edge"));
    // The far tree starts inactive and stays so: without a player, objects are neither hidden nor
    // brought back.
    EXPECT_FALSE(s.active("tree_far"));
    EXPECT_EQ(d["errors"], json::array());
}

}  // namespace
}  // namespace rodovia::testing
