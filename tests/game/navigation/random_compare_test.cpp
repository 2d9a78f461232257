// The search against its literal form on thousands of random graphs: the same routes, the same
// node state and open and closed lists after every search, the same nearest nodes and route
// checks.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>

#include "game/navigation/RouteSearch.h"
#include "tests/game/navigation/literal_route_search.h"

namespace rodovia {
namespace {

using Rng = std::mt19937;

// Both ends are included and lo must not exceed hi, so a caller picking from 0 to n - 1 has to
// rule out n == 0 first.
int pick(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
bool chance(Rng& rng, double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
float real(Rng& rng, float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
}

// randomGraph and the nearest-point test cast a number from 0 to 3 to this type, so a new layout
// is drawn only if those ranges grow with it.
enum class Layout { Lattice, Scatter, Far, Tiny };

Vector3 randomPosition(Rng& rng, Layout layout, int side) {
    switch (layout) {
        case Layout::Lattice:  // many equal distances and shared positions
            // Braces evaluate left to right, so the draws come in the order x, y, z. A constructor
            // call in parentheses would leave the order open, and one seed could then give
            // different graphs.
            return {float(pick(rng, 0, side)), chance(rng, 0.8) ? 0.f : float(pick(rng, 0, 2)),
                    float(pick(rng, 0, side))};
        case Layout::Scatter:
            return {real(rng, -100, 100), real(rng, -5, 5), real(rng, -100, 100)};
        case Layout::Far:  // steps and sums near and past the int range
            // Three steps are 45000 units, squared 2.025e9, just inside int; two such links
            // already add up to more than INT_MAX. Four steps square to 3.6e9, so a single link
            // saturates.
            return {float(pick(rng, 0, side)) * 15000.f, 0.f, float(pick(rng, 0, side)) * 15000.f};
        case Layout::Tiny:
            return {real(rng, 0, 2), 0.f, real(rng, 0, 2)};
    }
    return {};
}

int randomWeight(Rng& rng, int mode) {
    // Weights that drive the sum of gCost, hCost and weight to the clamps at either end of int,
    // where different nodes can end up with equal fCost.
    static constexpr int extremes[] = {INT_MIN, INT_MAX, -2000000000, 2000000000, 0, 1};
    switch (mode) {
        case 0:
            return 0;
        case 1:
            return pick(rng, 0, 20);
        case 2:
            return chance(rng, 0.7) ? 0 : pick(rng, -30, 300);
        default:
            return chance(rng, 0.8) ? pick(rng, 0, 5) : extremes[pick(rng, 0, 5)];
    }
}

std::vector<Point> randomGraph(Rng& rng) {
    int roll = pick(rng, 0, 99);
    // Of 100 rolls, 5 give an empty graph, 30 up to 12 points, 57 up to 60 and 8 up to 150.
    int n = roll < 5    ? 0
            : roll < 35 ? pick(rng, 1, 12)
            : roll < 92 ? pick(rng, 13, 60)
                        : pick(rng, 61, 150);
    Layout layout = static_cast<Layout>(pick(rng, 0, 3));
    int side = pick(rng, 2, 8);
    int weights = pick(rng, 0, 3);
    int maxOut = pick(rng, 0, 5);
    // Drawn once per graph: near 0 the links are mostly one-way, which leaves many goals out of
    // reach, and near 1 most can be driven back.
    double twoWay = real(rng, 0, 1);
    std::vector<Point> points(static_cast<size_t>(n));
    for (Point& p : points) {
        p.position = randomPosition(rng, layout, side);
        p.weight = randomWeight(rng, weights);
    }
    for (int i = 0; i < n; ++i) {
        // The outer vector no longer changes size, so this reference stays valid while back links
        // are added to other points. Those additions can take a list past maxOut.
        auto& out = points[static_cast<size_t>(i)].neighbours;
        int k = pick(rng, 0, maxOut);
        for (int j = 0; j < k; ++j) {
            // One link in twenty is forced to lead back to its own point; the search has to skip
            // it because that node is already closed.
            int v = chance(rng, 0.05) ? i : pick(rng, 0, n - 1);
            out.push_back(v);
            if (v != i && chance(rng, twoWay))
                points[static_cast<size_t>(v)].neighbours.push_back(i);
        }
        // Now and then a link appears twice. The second copy offers the same cost, which is not
        // lower, so it must change nothing.
        if (!out.empty() && chance(rng, 0.1))
            out.push_back(out[static_cast<size_t>(pick(rng, 0, int(out.size()) - 1))]);
    }
    return points;
}

// Brings both forms of "no node" to one value: a null link becomes kNone, and a stray node gives
// its own index of -1.
int indexOf(const literal::Ponto* p) { return p ? p->indice : Ponto::kNone; }

// A failed ASSERT leaves only this helper; the calling test carries on. Reading pontos() is also
// the look that brings postponed node state up to date.
void expectSameNodes(const RouteSearch& fast, const literal::Gps& slow, const std::string& where) {
    ASSERT_EQ(fast.size(), static_cast<int>(slow.pontos.size()));
    for (size_t i = 0; i < slow.pontos.size(); ++i) {
        const Ponto& a = fast.pontos()[i];
        const literal::Ponto& b = *slow.pontos[i];
        ASSERT_EQ(a.gCost, b.gCost) << where << " node " << i;
        // The literal search resets gCost and origem for each run but not hCost, so a node the
        // latest search did not reach must still carry its value from an earlier one.
        ASSERT_EQ(a.hCost, b.hCost) << where << " node " << i;
        ASSERT_EQ(a.origem, indexOf(b.origem)) << where << " node " << i;
    }
}

Vector3 randomQuery(Rng& rng, const std::vector<Point>& points) {
    if (!points.empty() && chance(rng, 0.5)) {
        Vector3 a = points[static_cast<size_t>(pick(rng, 0, int(points.size()) - 1))].position;
        Vector3 b = points[static_cast<size_t>(pick(rng, 0, int(points.size()) - 1))].position;
        // Halfway points produce ties in distance, where the node with the lowest index has to
        // win.
        return chance(rng, 0.5) ? a : (a + b) * 0.5f;  // on a node, or halfway between two
    }
    // Reaches to 120000, which is eight steps of 15000, the widest Far layout drawn by
    // randomGraph; for the other layouts most of these points lie far outside the graph.
    return {real(rng, -20, 120000), real(rng, -3, 3), real(rng, -20, 120000)};
}

// Several fixed seeds, each a separate case so that none runs long.
class RouteSearchAgainstLiteral : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RouteSearchAgainstLiteral, RandomGraphs) {
    Rng rng(GetParam());
    for (int graph = 0; graph < 1000; ++graph) {
        std::vector<Point> points = randomGraph(rng);
        RouteSearch fast;
        ASSERT_FALSE(fast.Build(points));
        literal::Gps slow(points);
        int n = static_cast<int>(points.size());
        // The searches share both objects, so state left over from one search is part of what the
        // next is compared on.
        for (int search = 0; search < 8; ++search) {
            std::string where =
                "graph " + std::to_string(graph) + " search " + std::to_string(search);
            int a, b;
            literal::Ponto *sa, *sb;
            int how = pick(rng, 0, 9);
            // An empty graph must take this branch, since the other one picks an index from 0 to n
            // - 1.
            if (how == 0 || n == 0) {  // from positions, as the game does
                Vector3 p = randomQuery(rng, points), q = randomQuery(rng, points);
                a = fast.FindNearestPoint(p);
                b = fast.FindNearestPoint(q);
                // Each query that finds nothing makes a new stray node. On an empty graph the two
                // ends are thus different objects and there is no route, although both indices are
                // kNone.
                sa = slow.FindNearestPoint(p);
                sb = slow.FindNearestPoint(q);
                ASSERT_EQ(a, indexOf(sa)) << where;
                ASSERT_EQ(b, indexOf(sb)) << where;
            } else {
                a = pick(rng, 0, n - 1);
                // One case in ten starts at its goal, and how == 2 below replaces one of the two
                // ends with no node; the rest are ordinary pairs.
                b = how == 1 ? a : pick(rng, 0, n - 1);
                if (how == 2) (chance(rng, 0.5) ? a : b) = Ponto::kNone;
                // A stray node is what the nearest-node query hands out when nothing is near.
                auto node = [&](int i) {
                    // With NAN every distance is NAN and no comparison succeeds, so the query
                    // returns its stray node.
                    return i == Ponto::kNone ? slow.FindNearestPoint({NAN, 0, 0})
                                             : slow.pontos[static_cast<size_t>(i)].get();
                };
                sa = node(a);
                sb = node(b);
            }
            auto route = fast.FindRoute(a, b);
            // Points at the route stored inside slow, so it has to be read before the next search
            // overwrites it.
            const auto* expected = slow.FindRoute(sa, sb);
            ASSERT_EQ(route.has_value(), expected != nullptr) << where;
            if (route) {
                std::vector<int> want;
                for (auto* p : *expected) want.push_back(indexOf(p));
                ASSERT_EQ(*route, want) << where;
            }
            expectSameNodes(fast, slow, where);
            std::vector<int> open, closed;
            for (auto* p : slow.listaAberta) open.push_back(indexOf(p));
            for (auto* p : slow.listaFechada) closed.push_back(indexOf(p));
            // Order counts as well as content: among equal fCost the earliest entry is taken, so a
            // reordered open list could lead to another route.
            ASSERT_EQ(fast.openList(), open) << where;
            ASSERT_EQ(fast.closedList(), closed) << where;

            // The check reads the second node of the route, so a one-node route cannot be used.
            if (route && route->size() >= 2) {
                for (int check = 0; check < 4; ++check) {
                    // Half the time the passed node is the route's own first node, which leaves
                    // only one node that avoids a reroute; otherwise it is often a second one.
                    int ultimo = chance(rng, 0.5) ? (*route)[0] : pick(rng, 0, n - 1);
                    Vector3 origin = randomQuery(rng, points);
                    Vector3 icon = chance(rng, 0.5) ? origin : randomQuery(rng, points);
                    RouteCheck got = fast.CheckRoute(*route, ultimo, origin, icon);
                    literal::Ponto* perto = nullptr;
                    // Verificar works on the route stored by the search above, the same one that
                    // CheckRoute receives as an argument.
                    int want = slow.Verificar(slow.pontos[static_cast<size_t>(ultimo)].get(),
                                              origin, icon, &perto);
                    ASSERT_EQ(got.nearest, indexOf(perto)) << where;
                    // Translates the literal result: 2 searches again, 1 drops the first node, 0
                    // keeps the route.
                    RouteAction action = want == 2   ? RouteAction::Reroute
                                         : want == 1 ? RouteAction::DropFirst
                                                     : RouteAction::Keep;
                    ASSERT_EQ(got.action, action) << where;
                }
            }
        }
    }
}

// Searches whose goal is out of reach are answered from the component labels and their node
// state filled in only when looked at: runs of searches with one look at the end, so several
// skipped ones (and real ones between them) pile up first.
TEST_P(RouteSearchAgainstLiteral, NodeStateCatchesUpAfterRunsOfSearches) {
    // The offset gives this test other graphs than RandomGraphs gets from the same seed.
    Rng rng(GetParam() + 2);
    for (int graph = 0; graph < 300; ++graph) {
        std::vector<Point> points = randomGraph(rng);
        const int n = static_cast<int>(points.size());
        if (n == 0) continue;
        RouteSearch fast;
        ASSERT_FALSE(fast.Build(points));
        literal::Gps slow(points);
        for (int run = 0; run < 4; ++run) {
            const std::string where =
                "graph " + std::to_string(graph) + " run " + std::to_string(run);
            const int searches = pick(rng, 1, 6);
            for (int k = 0; k < searches; ++k) {
                const int a = pick(rng, 0, n - 1), b = pick(rng, 0, n - 1);
                auto route = fast.FindRoute(a, b);
                const auto* expected = slow.FindRoute(slow.pontos[static_cast<size_t>(a)].get(),
                                                      slow.pontos[static_cast<size_t>(b)].get());
                // Compares only whether a route exists; looking at the nodes here would fill them
                // in and end the pile-up.
                ASSERT_EQ(route.has_value(), expected != nullptr) << where;
            }
            expectSameNodes(fast, slow, where);
            std::vector<int> closed;
            for (auto* p : slow.listaFechada) closed.push_back(indexOf(p));
            ASSERT_EQ(fast.closedList(), closed) << where;
        }
    }
}

TEST_P(RouteSearchAgainstLiteral, NearestPointOnLargerGraphs) {
    Rng rng(GetParam() + 1);
    constexpr float inf = std::numeric_limits<float>::infinity();
    for (int graph = 0; graph < 200; ++graph) {
        int n = pick(rng, 1, 600);
        Layout layout = static_cast<Layout>(pick(rng, 0, 3));
        int side = pick(rng, 1, 30);
        std::vector<Point> points(static_cast<size_t>(n));
        for (Point& p : points) {
            p.position = randomPosition(rng, layout, side);
            // Such a node is at an infinite or NAN distance from any query, so it must never be
            // returned.
            if (chance(rng, 0.01)) p.position.x = chance(rng, 0.5) ? inf : NAN;
            // 3e19 squared is about 9e38, past FLT_MAX, so the node is out of reach for ordinary
            // queries and is found only from a z of similar size.
            if (chance(rng, 0.01)) p.position.z = 3e19f;
        }
        RouteSearch fast;
        ASSERT_FALSE(fast.Build(points));
        literal::Gps slow(points);
        for (int q = 0; q < 60; ++q) {
            Vector3 query = randomQuery(rng, points);
            if (chance(rng, 0.1)) query = query * real(rng, 0.5f, 2.f) + Vector3{0.5f, 0, 0.5f};
            // 1.5e19 squared is 2.25e38, still below FLT_MAX, and lies midway between ordinary
            // nodes and those at 3e19. With -inf no distance is finite and both sides must report
            // no node.
            if (chance(rng, 0.02)) query.z = chance(rng, 0.5) ? 1.5e19f : -inf;
            ASSERT_EQ(fast.FindNearestPoint(query), indexOf(slow.FindNearestPoint(query)))
                << "graph " << graph << " query " << q << " (" << query.x << ", " << query.y << ", "
                << query.z << ")";
        }
    }
}

// Each seed runs every TEST_P above once, so one more seed adds three test cases.
INSTANTIATE_TEST_SUITE_P(Seeds, RouteSearchAgainstLiteral,
                         ::testing::Values(20240611u, 7u, 1234567u, 99u));

}  // namespace
}  // namespace rodovia
