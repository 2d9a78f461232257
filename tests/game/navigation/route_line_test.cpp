// The route line's ribbon and the minimap icons, in the navigation scene.
#include <gtest/gtest.h>

#include "tests/game/navigation/navigation_scene.h"

namespace rodovia {
namespace {

using namespace navigation_test;

// Builds the step that calls one operation on the RouteDrawer of "gps". A null argument, the
// default, leaves the "argument" key out; an empty array is not null and would still be sent.
json drawerCall(const char* operation, json argument = nullptr) {
    json step = {{"call", "gps"}, {"component", "RouteDrawer"}, {"operation", operation}};
    if (!argument.is_null()) step["argument"] = std::move(argument);
    return step;
}

TEST(RouteLine, AFlatRibbonOnLayerEightMadeAtStart) {
    GameSession s("navigation");
    json d = s.play({frames(1)});
    const json& ribbon = d["objects"]["#LinhaGPS"];
    EXPECT_EQ(ribbon["layer"], 8);
    EXPECT_EQ(ribbon["parent"], nullptr);
    expectNear(ribbon["rotation"], {90, 0, 0}, "rotation");
    // The object's z axis, which the ribbon faces along, is vertical.
    Vector3 z = s.world->find("LinhaGPS")->transform.forward();
    // A turn of 90 degrees about x takes forward from +z to straight down, so the sign is checked
    // as well as the axis.
    EXPECT_NEAR(z.y, -1, 1e-5);

    const json& r = line(d);
    EXPECT_TRUE(r["enabled"]);  // visible from the start, with nothing in it yet
    EXPECT_EQ(r["points"], json::array());
    EXPECT_EQ(r["widthCurve"], json::parse("[[0, 4, 0, 0], [1, 4, 0, 0]]"));
    EXPECT_EQ(r["numCornerVertices"], 4);
    EXPECT_EQ(r["numCapVertices"], 4);
    EXPECT_EQ(r["alignment"], "TransformZ");
    EXPECT_EQ(r["shadowCastingMode"], "Off");
    EXPECT_EQ(r["receiveShadows"], false);
    const json& drawer = d["objects"]["gps"]["components"]["RouteDrawer"];
    // The whole material is compared with the drawer's own field, so a different one that only
    // shares the name fails.
    EXPECT_EQ(r["material"], drawer["materialLinha"]);
    EXPECT_EQ(r["material"]["name"], "LinhaGPS");
    EXPECT_EQ(drawer["curva"], r["widthCurve"]);
    EXPECT_EQ(drawer["line"], "#LinhaGPS");
}

TEST(RouteLine, HidingKeepsThePointsAndANewDrawingReplacesThemAll) {
    GameSession s("navigation");
    json three = json::parse("[[0, 0, 0], [10, 0, 0], [10, 0, 10]]");
    json one = json::parse("[[5, 1, 5]]");
    json d = s.play({frames(1), drawerCall("DesenharRota", three), drawerCall("DesativarLinhas")});
    EXPECT_FALSE(line(d)["enabled"]);
    EXPECT_EQ(line(d)["points"], three);
    // Nothing is drawn in this second play, so the three points can only be those kept while the
    // line was hidden.
    d = s.play({drawerCall("AtivarLinhas")});
    EXPECT_TRUE(line(d)["enabled"]);
    EXPECT_EQ(line(d)["points"], three);
    d = s.play({drawerCall("DesenharRota", one)});
    // The arrays are compared in full: one point after three shows that none of the old ones
    // stayed behind the new.
    EXPECT_EQ(line(d)["points"], one);
}

TEST(MinimapIcons, TurnTowardsTheMinimapCamera) {
    GameSession s("navigation");
    s.play({move("minimapCamera", {-100, 250, 300}), frames(1)});
    Vector3 camera = s.object("minimapCamera").transform.position();
    for (const char* id : {"destinationIcon", "townIconA", "townIconB"}) {
        const Transform& icon = s.object(id).transform;
        Vector3 toCamera = (camera - icon.position()).normalized();
        // Both vectors have length 1, so their difference is 0 only when they point the same way;
        // an icon turned its back would give 2.
        EXPECT_NEAR((icon.forward() - toCamera).magnitude(), 0, 1e-4) << id;
        // Facing the camera leaves the roll about that direction free, so a level right axis is
        // checked separately.
        EXPECT_NEAR(icon.right().y, 0, 1e-5) << id << " rolled off the world's up";
    }
}

TEST(MinimapIcons, NoIconsNoCameraNoWork) {
    GameSession s("navigation");
    json d = s.play({{{"set", "icons"},
                      {"component", "BillBoardIcones"},
                      {"field", "icones"},
                      {"value", json::array()}},
                     {{"set", "icons"},
                      {"component", "BillBoardIcones"},
                      {"field", "cameraMinimapa"},
                      {"value", nullptr}},
                     frames(3)});
    EXPECT_EQ(d["errors"], json::array());
    // The scene's icon still has its zero rotation, so the emptied list was respected as well as
    // the null camera raising no error.
    expectNear(d["objects"]["townIconA"]["rotation"], {0, 0, 0}, "untouched");
}

}  // namespace
}  // namespace rodovia
