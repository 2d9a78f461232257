// Hand-worked cases of the route search, the nearest-node query and the route check.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "game/navigation/RouteCost.h"
#include "game/navigation/RouteSearch.h"

namespace rodovia {
namespace {

using Route = std::vector<int>;

RouteSearch built(const std::vector<Point>& points) {
    RouteSearch s;
    auto error = s.Build(points);
    EXPECT_FALSE(error) << error->message();
    return s;
}

TEST(RouteCost, StepCostTruncatesAndSaturates) {
    struct Case {
        Vector3 a, b;
        int cost;
    } cases[] = {
        {{0, 0, 0}, {3, 4, 0}, 25},
        {{0, 0, 0}, {1.5f, 0, 0}, 2},  // 2.25 truncated
        {{0, 0, 0}, {0.9f, 0, 0}, 0},
        {{0, 0, 0}, {46340, 0, 0}, 2147395584},  // 2147395600 rounded to a float
        {{0, 0, 0}, {46341, 0, 0}, INT_MAX},     // past the int range
        {{-40000, 0, 0}, {40000, 0, 0}, INT_MAX},
        {{0, 0, 0}, {std::numeric_limits<float>::infinity(), 0, 0}, INT_MAX},
        {{0, 0, 0}, {std::nanf(""), 0, 0}, INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(stepCost(c.a, c.b), c.cost) << c.b.x;
}

TEST(RouteCost, FCostSaturatesBothWays) {
    struct Case {
        int g, h, peso, f;
    } cases[] = {
        {10, 20, 5, 35},
        {10, 20, -50, -20},
        {INT_MAX, 1, 0, INT_MAX},
        {2000000000, 2000000000, 0, INT_MAX},
        {0, 0, INT_MIN, INT_MIN},
        {INT_MAX, INT_MAX, INT_MIN, INT_MAX - 1},  // summed at full width, then clamped
        {0, 5, INT_MIN, INT_MIN + 5},
    };
    for (const Case& c : cases) {
        Ponto p;
        p.gCost = c.g;
        p.hCost = c.h;
        p.peso = c.peso;
        EXPECT_EQ(p.fCost(), c.f) << c.g << " " << c.h << " " << c.peso;
    }
}

TEST(RouteSearch, BuildRejectsNeighbourOutsideThePoints) {
    RouteSearch s;
    auto error = s.Build(std::vector<Point>{{0, {1}, {}, 0}, {0, {0, 2}, {}, 0}});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->point, 1);
    EXPECT_EQ(error->slot, 1);
    EXPECT_EQ(error->message(), "road point 1: neighbour 1 is 2, outside the 2 points");
    EXPECT_EQ(s.size(), 0);
    EXPECT_TRUE(s.Build(std::vector<Point>{{0, {-1}, {}, 0}}));
}

TEST(RouteSearch, BuildCopiesPointsIntoNodes) {
    RouteSearch s = built({{7, {1, 1, 0}, {1, 2, 3}, 40}, {0, {}, {4, 5, 6}, -3}});
    ASSERT_EQ(s.size(), 2);
    const Ponto& p = s.pontos()[0];
    EXPECT_EQ(p.Destinos, (Route{1, 1, 0}));
    EXPECT_EQ(p.posicao, (Vector3{1, 2, 3}));
    EXPECT_EQ(p.peso, 40);
    EXPECT_EQ(p.origem, Ponto::kNone);
    EXPECT_EQ(p.gCost, 0);
    EXPECT_EQ(p.hCost, 0);
}

// A-B-C 10 units apart with a direct A-C of 20: squared steps make the two short hops cheaper.
TEST(RouteSearch, ManyShortStepsBeatOneLongStep) {
    RouteSearch s =
        built({{0, {2, 1}, {0, 0, 0}, 0}, {0, {2}, {10, 0, 0}, 0}, {0, {}, {20, 0, 0}, 0}});
    EXPECT_EQ(s.FindRoute(0, 2), (Route{0, 1, 2}));
    EXPECT_EQ(s.pontos()[2].gCost, 200);
    EXPECT_EQ(s.pontos()[2].origem, 1);
    EXPECT_EQ(s.pontos()[1].hCost, 100);
}

// S reaches G through L or R at equal cost. L, R and then G all tie on fCost, so whichever of
// L and R entered the open list second is still expanded before G; its extra neighbour (X off
// R, Y off L) shows that it was.
TEST(RouteSearch, EqualFCostGoesToEarlierEntry) {
    struct Case {
        std::vector<int> startNeighbours;
        Route route;
        int probe;
    } cases[] = {
        {{1, 2}, {0, 1, 3}, 4},  // L first: route by L, R still expanded (X reached)
        {{2, 1}, {0, 2, 3}, 5},  // R first: route by R, L still expanded (Y reached)
    };
    for (const Case& c : cases) {
        RouteSearch s = built({
            {0, c.startNeighbours, {0, 0, 0}, 0},  // S
            {0, {3, 5}, {-1, 0, 1}, 0},            // L
            {0, {3, 4}, {1, 0, 1}, 0},             // R
            {0, {}, {0, 0, 2}, 0},                 // G
            {0, {}, {3, 0, 1}, 0},                 // X
            {0, {}, {-3, 0, 1}, 0},                // Y
        });
        EXPECT_EQ(s.FindRoute(0, 3), c.route);
        EXPECT_EQ(s.pontos()[static_cast<size_t>(c.probe)].gCost, 6);
    }
}

TEST(RouteSearch, WeightDelaysANodeButStaysOutOfPathCost) {
    // S-W-G is the only way to G; W is heavy, so the dead end D-E is explored first.
    RouteSearch s = built({
        {0, {1, 3}, {0, 0, 0}, 0},  // S
        {0, {2}, {1, 0, 0}, 1000},  // W
        {0, {}, {2, 0, 0}, 0},      // G
        {0, {4}, {0, 0, 1}, 0},     // D
        {0, {}, {0, 0, 2}, 0},      // E
    });
    EXPECT_EQ(s.FindRoute(0, 2), (Route{0, 1, 2}));
    EXPECT_EQ(s.pontos()[2].gCost, 2);
    EXPECT_NE(s.pontos()[4].gCost, INT_MAX);

    // Two equal ways, the heavy one loses.
    RouteSearch t = built({
        {0, {1, 2}, {0, 0, 0}, 0},
        {0, {3}, {-1, 0, 1}, 50},
        {0, {3}, {1, 0, 1}, 0},
        {0, {}, {0, 0, 2}, 0},
    });
    EXPECT_EQ(t.FindRoute(0, 3), (Route{0, 2, 3}));
}

TEST(RouteSearch, ClosedNodeIsNotReopenedByACheaperPath) {
    // A is closed at cost 81 before the heavy B offers it at 40; G is heavier still.
    RouteSearch s = built({
        {0, {1, 2}, {0, 0, 0}, 0},     // S
        {0, {3}, {9, 0, 0}, 0},        // A
        {0, {1}, {4.5f, 0, 0}, 1000},  // B
        {0, {}, {10, 0, 0}, 2000},     // G
    });
    EXPECT_EQ(s.FindRoute(0, 3), (Route{0, 1, 3}));
    EXPECT_EQ(s.pontos()[1].gCost, 81);
    EXPECT_EQ(s.pontos()[1].origem, 0);
    EXPECT_EQ(s.pontos()[3].gCost, 82);
}

TEST(RouteSearch, UnreachableAndOneWay) {
    RouteSearch s = built({{0, {1}, {0, 0, 0}, 0}, {0, {}, {5, 0, 0}, 0}, {0, {}, {9, 0, 0}, 0}});
    EXPECT_EQ(s.FindRoute(0, 1), (Route{0, 1}));
    EXPECT_FALSE(s.FindRoute(1, 0));
    // The failed search still leaves its marks: only its start was reached.
    EXPECT_EQ(s.pontos()[1].gCost, 0);
    EXPECT_EQ(s.pontos()[0].gCost, INT_MAX);
    EXPECT_EQ(s.pontos()[0].origem, Ponto::kNone);
    EXPECT_FALSE(s.FindRoute(0, 2));
    EXPECT_EQ(s.pontos()[1].gCost, 25);
    EXPECT_EQ(s.pontos()[1].hCost, 16);
}

TEST(RouteSearch, StartEqualsGoalIsAOneNodeRoute) {
    RouteSearch s = built({{0, {0, 1}, {0, 0, 0}, 0}, {0, {}, {5, 0, 0}, 0}});
    EXPECT_EQ(s.FindRoute(1, 1), (Route{1}));
    EXPECT_EQ(s.pontos()[1].gCost, 0);
    EXPECT_EQ(s.pontos()[1].hCost, 0);
}

TEST(RouteSearch, EmptyGraphFindsNothing) {
    RouteSearch s = built({});
    int a = s.FindNearestPoint({1, 2, 3});
    EXPECT_EQ(a, Ponto::kNone);
    EXPECT_FALSE(s.FindRoute(a, s.FindNearestPoint({0, 0, 0})));
    EXPECT_TRUE(s.RetornarCaminho(a).empty());
}

TEST(RouteSearch, PathCostSaturatesInsteadOfWrapping) {
    // Three hops of 9e8 each: the third would pass the int range, so C is out of reach.
    RouteSearch s = built({
        {0, {1}, {0, 0, 0}, 0},
        {0, {2}, {30000, 0, 0}, 0},
        {0, {3}, {60000, 0, 0}, 0},
        {0, {}, {90000, 0, 0}, 0},
    });
    EXPECT_EQ(s.FindRoute(0, 2), (Route{0, 1, 2}));
    EXPECT_FALSE(s.FindRoute(0, 3));
    EXPECT_EQ(s.pontos()[2].gCost, 1800000000);
    EXPECT_EQ(s.pontos()[2].hCost, 900000000);
    EXPECT_EQ(s.pontos()[2].fCost(), INT_MAX);
    EXPECT_EQ(s.pontos()[3].gCost, INT_MAX);
}

TEST(RouteSearch, NearestPointTiesAndLimits) {
    RouteSearch s = built({
        {0, {}, {4, 0, 0}, 0},
        {0, {}, {-4, 0, 0}, 0},
        {0, {}, {-4, 0, 0}, 0},
        {0, {}, {10, 0, 0}, 0},
    });
    struct Case {
        Vector3 query;
        int nearest;
    } cases[] = {
        {{0, 0, 0}, 0},   // equidistant from all of 0..2
        {{-4, 0, 0}, 1},  // duplicate positions
        {{-3, 0, 0}, 1},
        {{9, 0, 0}, 3},
        {{1e19f, 0, 0}, 0},  // all round to one distance below the largest float
        {{1e20f, 0, 0}, Ponto::kNone},
        {{std::nanf(""), 0, 0}, Ponto::kNone},
        {{0, std::numeric_limits<float>::infinity(), 0}, Ponto::kNone},
    };
    for (const Case& c : cases) EXPECT_EQ(s.FindNearestPoint(c.query), c.nearest) << c.query.x;
}

TEST(RouteSearch, CheckRouteDropsPassedNodesAndReroutesWhenOff) {
    // A road along x: nodes 0..3 at x = 0, 10, 20, 30; node 4 off to the side.
    RouteSearch s = built({
        {0, {1}, {0, 0, 0}, 0},
        {0, {2}, {10, 0, 0}, 0},
        {0, {3}, {20, 0, 0}, 0},
        {0, {}, {30, 0, 0}, 0},
        {0, {}, {10, 0, 50}, 0},
    });
    const Route rota{1, 2, 3};
    struct Case {
        Vector3 player;
        int ultimo;
        RouteAction action;
        int nearest;
    } cases[] = {
        {{9, 0, 0}, 0, RouteAction::Keep, 1},        // at the first node, not past it
        {{14, 0, 0}, 0, RouteAction::DropFirst, 1},  // closer to node 2 than node 1 is
        {{10, 0, 0}, 0, RouteAction::Keep, 1},       // exactly as far: not passed
        {{1, 0, 0}, 0, RouteAction::Keep, 0},        // back at the node just passed
        {{1, 0, 0}, 3, RouteAction::Reroute, 0},    {{10, 0, 45}, 0, RouteAction::Reroute, 4},
    };
    for (const Case& c : cases) {
        RouteCheck r = s.CheckRoute(rota, c.ultimo, c.player, c.player);
        EXPECT_EQ(r.action, c.action) << c.player.x;
        EXPECT_EQ(r.nearest, c.nearest) << c.player.x;
    }
    EXPECT_EQ(s.CheckRoute(Route{3}, 0, {0, 0, 0}, {0, 0, 0}).action, RouteAction::Keep);
    // The drop test uses the icon, not the origin.
    EXPECT_EQ(s.CheckRoute(rota, 0, {9, 0, 0}, {14, 0, 0}).action, RouteAction::DropFirst);
    EXPECT_EQ(s.CheckRoute(rota, 0, {14, 0, 0}, {9, 0, 0}).action, RouteAction::Keep);
}

}  // namespace
}  // namespace rodovia
