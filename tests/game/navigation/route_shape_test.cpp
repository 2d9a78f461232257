// What the minimap's lines read off a route: its length and the next turn.
#include <gtest/gtest.h>

#include <cmath>

#include "game/navigation/map_roads.h"
#include "game/navigation/route_shape.h"

namespace rodovia {
namespace {

// A polyline from headings (degrees, 0 north = +z, 90 east = +x) and lengths, in steps.
std::vector<Vector3> drive(const std::vector<std::pair<float, float>>& legs, float step = 5) {
    std::vector<Vector3> out{{0, 0, 0}};
    for (const auto& [heading, length] : legs) {
        const float a = heading * 3.14159265f / 180;
        for (float d = step; d <= length + 1e-3f; d += step) {
            const Vector3 p = out.back();
            out.push_back({p.x + std::sin(a) * step, 0, p.z + std::cos(a) * step});
        }
    }
    return out;
}

TEST(RouteShape, TheNextTurnItsSideAndDistance) {
    struct Case {
        const char* name;
        std::vector<Vector3> route;
        int side;
        float distance;  // where the bend is first read, about 10 m before the corner
    } cases[] = {
        {"straight on", drive({{0, 300}}), 0, 0},
        {"right after 100 m", drive({{0, 100}, {90, 100}}), 1, 90},
        {"left after 200 m", drive({{90, 200}, {0, 100}}), -1, 190},
        {"a lane's jog is no turn", drive({{0, 100}, {20, 10}, {0, 100}}), 0, 0},
        {"a rounded corner is a turn", drive({{0, 100}, {30, 5}, {60, 5}, {90, 100}}), 1, 95},
        {"a long bend of the road is none",
         drive({{0, 50}, {15, 20}, {30, 20}, {45, 20}, {60, 20}, {75, 20}, {90, 60}}), 0, 0},
        {"beyond the look-ahead", drive({{0, 3200}, {90, 50}}), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RouteTurn t = nextTurn(c.route);
        EXPECT_EQ(t.side, c.side);
        if (c.side != 0) {
            EXPECT_NEAR(t.distance, c.distance, 10);
        }
    }
}

TEST(RouteShape, LengthIsAlongTheGround) {
    EXPECT_FLOAT_EQ(routeLength({}), 0);
    EXPECT_FLOAT_EQ(routeLength({{0, 0, 0}, {3, 10, 4}, {3, 0, 10}}), 11);
}

}  // namespace
}  // namespace rodovia

namespace rodovia {
namespace {

// Points on a line of lanes: `from` + i * `step`, each joined to the next.
std::vector<Point> lane(Vector3 from, Vector3 step, int count, int first = 0) {
    std::vector<Point> out;
    for (int i = 0; i < count; ++i) {
        Point p;
        p.position = from + step * static_cast<float>(i);
        if (i + 1 < count) p.neighbours = {first + i + 1};
        out.push_back(p);
    }
    return out;
}

TEST(MapRoads, StraightRunsBecomeOneLineEach) {
    struct Case {
        const char* name;
        std::vector<Point> points;
        size_t segments;
    };
    std::vector<Point> corner = lane({0, 0, 0}, {0, 0, 5}, 11);
    corner.back().neighbours = {11};
    for (const Point& p : lane({5, 0, 50}, {5, 0, 0}, 10, 11)) corner.push_back(p);
    // A square block with one-way lanes round it: a closed loop has no start.
    std::vector<Point> ring = {Point{0, {1}, {0, 0, 0}, 0}, Point{0, {2}, {0, 0, 10}, 0},
                               Point{0, {3}, {10, 0, 10}, 0}, Point{0, {0}, {10, 0, 0}, 0}};
    std::vector<Point> junction = lane({0, 0, 0}, {0, 0, 5}, 10);
    junction[4].neighbours.push_back(10);  // a branch to the east from the fifth point
    for (const Point& p : lane({5, 0, 20}, {5, 0, 0}, 5, 10)) junction.push_back(p);
    const Case cases[] = {
        {"a straight lane", lane({0, 0, 0}, {0, 0, 5}, 20), 1},
        {"a corner", corner, 2},
        {"a block", ring, 4},
        {"a junction: the road on both sides of it and the branch", junction, 3},
        {"a lane out of the graph is left out", {Point{0, {7}, {0, 0, 0}, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mapRoadSegments(c.points).size(), 2 * c.segments);
    }
}

}  // namespace
}  // namespace rodovia
