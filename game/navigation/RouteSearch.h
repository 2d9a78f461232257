#pragma once
// The road graph's search nodes and the route search over them.
//
// The search is a best-first search ordered by fCost (gCost + hCost + peso) where the step cost
// and the estimate are both the truncated squared distance. Equal fCosts go to the node that
// entered the open set first, a closed node is never reopened, and peso only orders the open set.
// It leaves origem, gCost and hCost on the nodes as a plain scan over open and closed lists
// would, but uses a heap, per-search stamps and a k-d tree so that it costs what it touches.
// Costs saturate at 2147483647 rather than wrapping.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/vector3.h"
#include "game/navigation/NearestPointIndex.h"
#include "game/navigation/OpenHeap.h"
#include "game/navigation/Point.h"
#include "game/navigation/Ponto.h"

namespace rodovia {

// A neighbour entry that does not address a point.
struct GraphError {
    int point = 0;  // the point listing it
    int slot = 0;   // its position in that point's neighbours
    int index = 0;  // the bad value
    int count = 0;  // how many points there are
    [[nodiscard]] std::string message() const;
};

// What the periodic check of a followed route asks for.
enum class RouteAction {
    Keep,       // still on the route, first node not yet passed
    DropFirst,  // the first node has been passed: remove it and remember it as the last passed
    Reroute,    // off the route: search again from `nearest`
};

struct RouteCheck {
    RouteAction action = RouteAction::Keep;
    int nearest = Ponto::kNone;  // node nearest to the origin (kNone on a short route)
};

class RouteSearch {
  public:
    // Replaces the nodes with one per point, same index. On a bad neighbour index the search is
    // left empty and the error names the point.
    std::optional<GraphError> Build(std::span<const Point> points);

    [[nodiscard]] const std::vector<Ponto>& pontos() const { return pontos_; }
    [[nodiscard]] int size() const { return static_cast<int>(pontos_.size()); }
    // Any index outside the graph stands for the stray node FindNearestPoint returns when nothing
    // qualifies: at the world origin, with no neighbours, never the same as another node.
    [[nodiscard]] bool contains(int node) const { return node >= 0 && node < size(); }
    [[nodiscard]] Vector3 posicao(int node) const;

    // Lowest single-precision squared distance (below FLT_MAX), lowest index on ties;
    // Ponto::kNone on an empty graph or when nothing qualifies.
    [[nodiscard]] int FindNearestPoint(Vector3 position) const;

    // Step cost and estimate between two nodes.
    [[nodiscard]] int CalcularDistancia(int origem, int destino) const;

    // The route from inicio to destino, both included, or nothing when destino is unreachable
    // (or either is outside the graph). Every search rewrites the nodes' gCost and origem and
    // the hCost of the nodes it reaches.
    std::optional<std::vector<int>> FindRoute(int inicio, int destino);

    // The path to destino along origem links of the last search, start node first.
    [[nodiscard]] std::vector<int> RetornarCaminho(int destino) const;

    // The periodic check of a followed route: the node nearest to the origin, then whether the
    // player has left the route or passed its first node (the icon now closer to the second
    // node than the first node is). Routes of fewer than two nodes are kept as they are.
    [[nodiscard]] RouteCheck CheckRoute(std::span<const int> rota, int ultimoPonto, Vector3 origin,
                                        Vector3 icon) const;

    // The open and closed lists as the last search left them, in the order a plain list would
    // hold them: open nodes in order of entry, closed nodes in order of expansion (a stray start
    // is closed as Ponto::kNone).
    [[nodiscard]] std::vector<int> openList() const;
    [[nodiscard]] const std::vector<int>& closedList() const { return closed_; }

  private:
    void resetLastSearch();

    std::vector<Ponto> pontos_;
    std::vector<Vector3> positions_;  // node positions, packed for the search
    std::vector<uint32_t> arcStart_;  // arcs of node i: arcs_[arcStart_[i] .. arcStart_[i+1])
    std::vector<int> arcs_;
    NearestPointIndex nearest_;

    OpenHeap open_;
    std::vector<uint32_t> stamp_;  // == stamp of the search: open; == stamp + 1: closed
    uint32_t searchStamp_ = 0;
    std::vector<int> touched_;  // nodes that entered the open set in the last search
    std::vector<int> closed_;   // nodes expanded by the last search, in order
    bool searched_ = false;     // before the first search nodes hold their initial values
};

}  // namespace rodovia
