// The GPS component's own pieces: baking the editable points, the graph it builds at start and
// shows in the dump, and its scene errors.
#include <gtest/gtest.h>

#include "engine/core/scene_error.h"
#include "game/navigation/GPS.h"
#include "tests/game/navigation/navigation_scene.h"

namespace rodovia {
namespace {

using namespace navigation_test;

const std::string kBake = std::string(RODOVIA_TEST_DATA_DIR) + "/bake_points.json";
const std::string kBadGraph = std::string(RODOVIA_TEST_DATA_DIR) + "/bad_graph.json";

json callOn(const char* id, const char* component, const char* operation) {
    return {{"call", id}, {"component", component}, {"operation", operation}};
}

// Matches part of a message anywhere in the error list, so a test need not know the prefix or the
// position of the entry.
bool logged(const json& d, const std::string& text) {
    for (const auto& e : d["errors"])
        if (e.get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

TEST(GpsBaking, TheSceneStoresExactlyWhatItsPointsBakeTo) {
    GameSession s("navigation");
    json before = s.play({frames(1)});
    json after = s.play({callOn("gps", "GPS", "LoadGPSData")});
    // Two empty lists would also compare equal, so the count is pinned before the comparison.
    ASSERT_EQ(gps(after)["points"].size(), 23u);
    EXPECT_EQ(gps(after)["points"], gps(before)["points"]);
}

TEST(GpsBaking, ChildrenInOrderWithTheirNeighboursIndices) {
    GameSession s(kBake);
    // The bake keeps what the children say as it is: the repeated neighbour 1 stays in the list
    // twice, and the weight of -2 is not raised to zero.
    json d = s.play(
        {frames(1), callOn("bake", "GPS", "LoadGPSData"), callOn("empty", "GPS", "LoadGPSData")});
    // Positions come from the components, not from where the objects stand.
    EXPECT_EQ(d["objects"]["bake"]["components"]["GPS"]["points"], json::parse(R"([
        {"origin": 0, "neighbours": [1, 2, 1], "position": [0, 0, 0], "weight": 3},
        {"origin": 0, "neighbours": [1], "position": [10, 0, 0], "weight": 0},
        {"origin": 0, "neighbours": [], "position": [0, 0, 10], "weight": -2}])"));
    // Having no children is not an error: the result is an empty list and nothing is logged.
    EXPECT_EQ(d["objects"]["empty"]["components"]["GPS"]["points"], json::array());
    EXPECT_EQ(d["errors"], json::array());
}

TEST(GpsBaking, AChildWithoutAPointIsAnErrorAndChangesNothing) {
    GameSession s(kBake);
    s.play({frames(1)});
    // Running the steps through the runner hands the failure back as text, so the test can read
    // the message and then look at the state left behind.
    auto err = s.runner->run(json::array({callOn("broken", "GPS", "LoadGPSData")}));
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("road point child 1 ('Placa') has no PointEdit"), std::string::npos)
        << *err;
    EXPECT_EQ(s.dump()["objects"]["broken"]["components"]["GPS"]["points"].size(), 1u);
}

TEST(GpsStart, BuildsOneNodePerPointAndShowsThemInTheDump) {
    GameSession s("navigation");
    json d = s.play({frames(1)});
    const json& g = gps(d);
    EXPECT_FALSE(g["mostrarGizmos"]);
    EXPECT_EQ(g["distanciadestinosqr"], 400.0);
    EXPECT_EQ(g["routeDrawer"], "gps");
    // Must stop the test on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(g["pontos"].size(), g["points"].size());
    for (size_t i = 0; i < g["points"].size(); ++i) {
        EXPECT_EQ(g["pontos"][i]["Destinos"], g["points"][i]["neighbours"]) << i;
        EXPECT_EQ(g["pontos"][i]["posicao"], g["points"][i]["position"]) << i;
        EXPECT_EQ(g["pontos"][i]["peso"], g["points"][i]["weight"]) << i;
        // No search has run yet, so no node has a predecessor; the dump shows that as null.
        EXPECT_EQ(g["pontos"][i]["origem"], nullptr) << i;
    }
    EXPECT_EQ(g["listaAberta"], json::array());
    EXPECT_EQ(g["listaFechada"], json::array());

    // After the switch-on search: the route's links, and the destination still in the open list.
    d = s.play({frames(kSwitchOnFrame)});
    const json& after = gps(d);
    EXPECT_EQ(after["pontos"][0]["origem"], nullptr);
    EXPECT_EQ(after["pontos"][0]["gCost"], 0);
    EXPECT_EQ(after["pontos"][1]["origem"], 0);
    // Costs are squared distances: points 0 and 1 lie 40 apart, so the first step costs 40 * 40 =
    // 1600.
    EXPECT_EQ(after["pontos"][1]["gCost"], 1600);
    EXPECT_EQ(after["pontos"][21]["origem"], 20);
    EXPECT_EQ(after["pontos"][22]["gCost"], 2147483647);  // never reached
    EXPECT_EQ(after["listaAberta"].back(), 21);
}

TEST(GpsStart, RunTimeStateCannotBeSetFromAScript) {
    GameSession s("navigation");
    s.play({frames(1)});
    // The dump shows these three as arrays, so an empty array is a fitting kind of value and the
    // refusal concerns the field itself.
    for (const char* field : {"pontos", "listaAberta", "listaFechada"}) {
        auto err = s.runner->run(json::array(
            {{{"set", "gps"}, {"component", "GPS"}, {"field", field}, {"value", json::array()}}}));
        ASSERT_TRUE(err) << field;
        EXPECT_NE(err->find("cannot be set"), std::string::npos) << *err;
    }
}

TEST(GpsStart, ANeighbourOutsideThePointsIsASceneErrorAndTheGpsStaysOff) {
    GameSession s(kBadGraph);
    // Ten frames past the usual switch-on, so a GPS that merely started late would be caught.
    json d = s.play({frames(kSwitchOnFrame + 10)});
    EXPECT_TRUE(logged(d, "road point 1: neighbour 1 is 5, outside the 2 points")) << d["errors"];
    // Exactly one entry: the bad graph is reported once, not again on each later frame.
    EXPECT_EQ(d["errors"].size(), 1u);
    EXPECT_FALSE(gps(d)["gpsAtivado"]);
    // Point 0 is not kept either; a graph with a bad link leaves no nodes behind.
    EXPECT_EQ(gps(d)["pontos"], json::array());
}

TEST(GpsOperations, NearestCostAndLowestPriorityOnTheSceneGraph) {
    GameSession s("navigation");
    s.play({frames(1)});
    GPS& g = *s.object("gps").getComponent<GPS>();
    // Point 7 stands at (120, 0, 40), so the squared distance is 2 * 2 + 1 * 1 = 5.
    EXPECT_EQ(g.FindNearestPoint({118, 0, 41}), 7);
    EXPECT_EQ(g.CalcularDistancia(0, 1), 1600);
    // From (120, 0, 40) to (180, 0, 40) is 60 units, squared 3600.
    EXPECT_EQ(g.CalcularDistancia(7, 16), 3600);
    // Before any search every fCost is the point's weight: the market square (9) weighs 500,
    // and of equal ones the earliest in the list wins.
    EXPECT_EQ(g.MenorFCost({9, 3, 5}), 3);
    EXPECT_EQ(g.MenorFCost({9, 5, 3}), 5);
    EXPECT_EQ(g.MenorFCost({9}), 9);
    // There is no lowest entry in an empty list, and 40 is not an index into the scene's 23
    // points; both are reported by throwing.
    EXPECT_THROW((void)g.MenorFCost({}), SceneError);
    EXPECT_THROW((void)g.MenorFCost({3, 40}), SceneError);
    // The route search stores and returns the route, and walks back along its links.
    auto route = g.FindRoute(8, 21);
    ASSERT_TRUE(route);
    EXPECT_EQ(g.rota, *route);
    EXPECT_EQ(g.RetornarCaminho(21), *route);
    // The start of the last search has no predecessor, so its path is itself alone. These walks
    // read the links of the search above and must come before the next one, which resets them.
    EXPECT_EQ(g.RetornarCaminho(8), std::vector<int>{8});
    // Point 22 has no way out. The failed search returns nothing and leaves the stored route as it
    // was.
    EXPECT_FALSE(g.FindRoute(22, 21));
    EXPECT_EQ(g.rota, *route);
}

}  // namespace
}  // namespace rodovia
