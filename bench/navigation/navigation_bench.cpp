// Route search on road-like graphs: the indexed search, its literal form, and a Boost Graph
// Library A* over the same graph as an anchor; plus one re-route check of a followed route.
//
// Graphs: a jittered grid 10 units apart, each grid edge kept with probability 0.9 and made
// one-way with probability 0.15 (about 3.3 arcs per node), 5% of the nodes weighted. Searches
// run over a fixed set of start/goal pairs with the goal reachable from the start.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <queue>
#include <random>

#include "game/navigation/RouteCost.h"
#include "game/navigation/RouteSearch.h"
#include "tests/game/navigation/literal_route_search.h"

// Counts allocations so the searches can report how many they make.
static std::atomic<long> allocations{0};
// GCC sees malloc and free meet across the replaced operators and warns about a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace rodovia {
namespace {

struct RoadGraph {
    std::vector<Point> points;
    std::vector<std::pair<int, int>> pairs;
    std::vector<std::pair<int, int>> unreachable;  // the search exhausts the start's component
    double arcsPerNode = 0;
};

std::vector<bool> reachableFrom(const std::vector<Point>& points, int start) {
    std::vector<bool> seen(points.size());
    std::queue<int> todo;
    todo.push(start);
    seen[static_cast<size_t>(start)] = true;
    while (!todo.empty()) {
        int n = todo.front();
        todo.pop();
        for (int v : points[static_cast<size_t>(n)].neighbours) {
            if (!seen[static_cast<size_t>(v)]) {
                seen[static_cast<size_t>(v)] = true;
                todo.push(v);
            }
        }
    }
    return seen;
}

RoadGraph makeRoadGraph(int n) {
    std::mt19937 rng(static_cast<uint32_t>(n) * 2654435761u);
    std::uniform_real_distribution<float> jitter(-3.f, 3.f);
    std::uniform_real_distribution<double> unit(0, 1);
    RoadGraph g;
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    g.points.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Point& p = g.points[static_cast<size_t>(i)];
        p.position = {static_cast<float>(i % side) * 10.f + jitter(rng), 0.2f * jitter(rng),
                      static_cast<float>(i / side) * 10.f + jitter(rng)};
        p.weight = unit(rng) < 0.05 ? static_cast<int>(unit(rng) * 500) : 0;
    }
    auto link = [&](int a, int b) {
        if (b >= n || unit(rng) >= 0.9) return;
        double r = unit(rng);
        if (r < 0.075) {
            g.points[static_cast<size_t>(a)].neighbours.push_back(b);
        } else if (r < 0.15) {
            g.points[static_cast<size_t>(b)].neighbours.push_back(a);
        } else {
            g.points[static_cast<size_t>(a)].neighbours.push_back(b);
            g.points[static_cast<size_t>(b)].neighbours.push_back(a);
        }
    };
    size_t arcs = 0;
    for (int i = 0; i < n; ++i) {
        if (i % side + 1 < side) link(i, i + 1);
        link(i, i + side);
    }
    for (const Point& p : g.points) arcs += p.neighbours.size();
    g.arcsPerNode = static_cast<double>(arcs) / n;

    std::uniform_int_distribution<int> any(0, n - 1);
    while (g.pairs.size() < 64) {
        int s = any(rng);
        std::vector<bool> seen = reachableFrom(g.points, s);
        for (int tries = 0; tries < 100; ++tries) {
            int t = any(rng);
            if (t != s && seen[static_cast<size_t>(t)]) {
                g.pairs.push_back({s, t});
                break;
            }
        }
    }
    // Nodes that no arc leads to (a few in a thousand) make unreachable destinations.
    std::vector<bool> entered(static_cast<size_t>(n));
    for (const Point& p : g.points)
        for (int v : p.neighbours) entered[static_cast<size_t>(v)] = true;
    for (int t = 0; t < n && g.unreachable.size() < 8; ++t) {
        if (!entered[static_cast<size_t>(t)])
            g.unreachable.push_back({g.pairs[g.unreachable.size()].first, t});
    }
    return g;
}

const RoadGraph& roadGraph(int n) {
    static std::map<int, std::unique_ptr<RoadGraph>> cache;
    auto& slot = cache[n];
    if (!slot) slot = std::make_unique<RoadGraph>(makeRoadGraph(n));
    return *slot;
}

void BM_RouteSearch(benchmark::State& state) {
    const RoadGraph& g = roadGraph(static_cast<int>(state.range(0)));
    RouteSearch search;
    if (auto error = search.Build(g.points)) {
        state.SkipWithError(error->message().c_str());
        return;
    }
    // How much of the graph a search reaches, counted outside the timed loop.
    size_t reached = 0;
    for (auto [s, t] : g.pairs) {
        search.FindRoute(s, t);
        for (const Ponto& p : search.pontos()) reached += p.gCost != kCostMax;
    }
    state.counters["reached"] = static_cast<double>(reached) / static_cast<double>(g.pairs.size());
    size_t k = 0, found = 0, routeNodes = 0;
    long before = allocations.load();
    for (auto _ : state) {
        auto [s, t] = g.pairs[k++ % g.pairs.size()];
        auto route = search.FindRoute(s, t);
        if (route) {
            ++found;
            routeNodes += route->size();
        }
        benchmark::DoNotOptimize(route);
    }
    long made = allocations.load() - before;
    if (found != k) state.SkipWithError("a connected pair found no route");
    state.counters["allocs/search"] = static_cast<double>(made) / static_cast<double>(k);
    state.counters["route_nodes"] = static_cast<double>(routeNodes) / static_cast<double>(k);
    state.counters["arcs/node"] = g.arcsPerNode;
}
BENCHMARK(BM_RouteSearch)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_RouteSearchLiteral(benchmark::State& state) {
    const RoadGraph& g = roadGraph(static_cast<int>(state.range(0)));
    literal::Gps gps(g.points);
    // Same routes as the indexed search, checked once before timing.
    RouteSearch search;
    search.Build(g.points);
    for (auto [s, t] : g.pairs) {
        auto fast = search.FindRoute(s, t);
        const auto* slow = gps.FindRoute(gps.pontos[static_cast<size_t>(s)].get(),
                                         gps.pontos[static_cast<size_t>(t)].get());
        std::vector<int> want;
        if (slow)
            for (auto* p : *slow) want.push_back(p->indice);
        if (!fast || *fast != want) {
            state.SkipWithError("the literal search disagrees with the indexed one");
            return;
        }
    }
    size_t k = 0;
    for (auto _ : state) {
        auto [s, t] = g.pairs[k++ % g.pairs.size()];
        benchmark::DoNotOptimize(gps.FindRoute(gps.pontos[static_cast<size_t>(s)].get(),
                                               gps.pontos[static_cast<size_t>(t)].get()));
    }
}
BENCHMARK(BM_RouteSearchLiteral)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The worst case: a destination the start cannot reach, so the whole component is searched.
void BM_RouteSearchUnreachable(benchmark::State& state) {
    const RoadGraph& g = roadGraph(static_cast<int>(state.range(0)));
    if (g.unreachable.empty()) return state.SkipWithError("no unreachable node");
    RouteSearch search;
    search.Build(g.points);
    size_t k = 0;
    for (auto _ : state) {
        auto [s, t] = g.unreachable[k++ % g.unreachable.size()];
        benchmark::DoNotOptimize(search.FindRoute(s, t));
    }
}
BENCHMARK(BM_RouteSearchUnreachable)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_RouteSearchUnreachableLiteral(benchmark::State& state) {
    const RoadGraph& g = roadGraph(static_cast<int>(state.range(0)));
    if (g.unreachable.empty()) return state.SkipWithError("no unreachable node");
    literal::Gps gps(g.points);
    size_t k = 0;
    for (auto _ : state) {
        auto [s, t] = g.unreachable[k++ % g.unreachable.size()];
        benchmark::DoNotOptimize(gps.FindRoute(gps.pontos[static_cast<size_t>(s)].get(),
                                               gps.pontos[static_cast<size_t>(t)].get()));
    }
}
BENCHMARK(BM_RouteSearchUnreachableLiteral)->Arg(10000)->Unit(benchmark::kMillisecond);

// The anchor: the library's A* with the same step costs, and weight plus estimate as its
// heuristic (which gives the same priorities; it may reopen nodes and breaks ties its own way).
using BoostGraph =
    boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                          boost::property<boost::edge_weight_t, int>>;
using BoostVertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

struct FoundGoal {};

class GoalVisitor : public boost::default_astar_visitor {
  public:
    explicit GoalVisitor(BoostVertex goal) : goal_(goal) {}
    void examine_vertex(BoostVertex v, const BoostGraph&) const {
        if (v == goal_) throw FoundGoal{};
    }

  private:
    BoostVertex goal_;
};

class Estimate : public boost::astar_heuristic<BoostGraph, int> {
  public:
    Estimate(const std::vector<Point>& points, BoostVertex goal) : points_(&points), goal_(goal) {}
    int operator()(BoostVertex v) const {
        const Point& p = (*points_)[v];
        return saturatingAdd(stepCost(p.position, (*points_)[goal_].position), p.weight);
    }

  private:
    const std::vector<Point>* points_;
    BoostVertex goal_;
};

void BM_RouteSearchBoostAstar(benchmark::State& state) {
    const RoadGraph& g = roadGraph(static_cast<int>(state.range(0)));
    size_t n = g.points.size();
    BoostGraph graph(n);
    for (size_t i = 0; i < n; ++i) {
        for (int v : g.points[i].neighbours)
            boost::add_edge(
                i, static_cast<size_t>(v),
                stepCost(g.points[i].position, g.points[static_cast<size_t>(v)].position), graph);
    }
    std::vector<BoostVertex> pred(n);
    std::vector<int> dist(n), cost(n);
    std::vector<boost::default_color_type> colour(n);
    auto index = boost::get(boost::vertex_index, graph);
    size_t k = 0, found = 0;
    for (auto _ : state) {
        auto [s, t] = g.pairs[k++ % g.pairs.size()];
        try {
            boost::astar_search(
                graph, static_cast<BoostVertex>(s), Estimate(g.points, static_cast<BoostVertex>(t)),
                boost::predecessor_map(boost::make_iterator_property_map(pred.begin(), index))
                    .distance_map(boost::make_iterator_property_map(dist.begin(), index))
                    .rank_map(boost::make_iterator_property_map(cost.begin(), index))
                    .color_map(boost::make_iterator_property_map(colour.begin(), index))
                    .visitor(GoalVisitor(static_cast<BoostVertex>(t))));
        } catch (FoundGoal) {
            ++found;
        }
        benchmark::DoNotOptimize(pred.data());
    }
    if (found != k) state.SkipWithError("a connected pair found no route");
}
BENCHMARK(BM_RouteSearchBoostAstar)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// One periodic check while following a route on the 10k graph: the player somewhere near the
// route (mostly on it, sometimes off it), the nearest-node query and the drop test.
template <typename Check>
void runGpsCheck(benchmark::State& state, Check check) {
    const RoadGraph& g = roadGraph(10000);
    RouteSearch search;
    search.Build(g.points);
    std::vector<int> route;
    for (auto [s, t] : g.pairs) {
        auto r = search.FindRoute(s, t);
        if (r && r->size() > route.size()) route = *r;
    }
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> off(-6.f, 6.f);
    std::vector<Vector3> players;
    for (int i = 0; i < 256; ++i) {
        Vector3 p =
            g.points[static_cast<size_t>(route[static_cast<size_t>(i) % route.size()])].position;
        float spread = i % 8 == 0 ? 5.f : 1.f;
        players.push_back(p + Vector3{off(rng) * spread, 0, off(rng) * spread});
    }
    size_t k = 0;
    for (auto _ : state) {
        size_t i = k++ % players.size();
        size_t at = i % (route.size() - 1);
        std::span<const int> rest(route.data() + at, route.size() - at);
        int ultimo = at > 0 ? route[at - 1] : route[0];
        benchmark::DoNotOptimize(check(search, rest, ultimo, players[i]));
    }
}

void BM_GpsCheck(benchmark::State& state) {
    runGpsCheck(state, [](const RouteSearch& s, std::span<const int> rota, int ultimo, Vector3 p) {
        return s.CheckRoute(rota, ultimo, p, p);
    });
}
BENCHMARK(BM_GpsCheck)->Unit(benchmark::kMicrosecond);

// The same check with the nearest node found by a scan over all nodes, for comparison.
void BM_GpsCheckLiteral(benchmark::State& state) {
    const RoadGraph& g = roadGraph(10000);
    literal::Gps gps(g.points);
    runGpsCheck(state, [&](const RouteSearch&, std::span<const int> rota, int ultimo, Vector3 p) {
        // Only the first two route nodes are read.
        gps.rota.assign({gps.pontos[static_cast<size_t>(rota[0])].get(),
                         gps.pontos[static_cast<size_t>(rota[1])].get()});
        gps.avulsos.clear();
        literal::Ponto* perto = nullptr;
        return gps.Verificar(gps.pontos[static_cast<size_t>(ultimo)].get(), p, p, &perto);
    });
}
BENCHMARK(BM_GpsCheckLiteral)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rodovia
