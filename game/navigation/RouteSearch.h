#pragma once
// The road graph's search nodes and the route search over them.
//
// The search is a best-first search ordered by fCost (gCost + hCost + peso) where the step cost
// and the estimate are both the truncated squared distance. Equal fCosts go to the node that
// entered the open set first, a closed node is never reopened, and peso only orders the open set.
// It leaves origem, gCost and hCost on the nodes as a plain scan over open and closed lists
// would, but uses a heap, per-search stamps and a k-d tree so that it costs what it touches.
// Costs saturate at 2147483647 rather than wrapping.
//
// The graph's strongly connected components are labelled when it is built (and which of them
// reach which, while there are few), so a destination that cannot be reached is answered at
// once (on graphs where no path cost saturates, which real maps are far from). The nodes still end
// up as the full search would leave them: that search is run only when someone looks at them
// (pontos, the lists, RetornarCaminho), and the hCost it would have written is filled in then.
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

    [[nodiscard]] const std::vector<Ponto>& pontos() const {
        settle();
        return pontos_;
    }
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
    [[nodiscard]] const std::vector<int>& closedList() const {
        settle();
        return closed_;
    }
    // Whether any path leads from one node to the other, from the labels alone: false and
    // true are sure, nothing means the labels cannot tell.
    [[nodiscard]] std::optional<bool> reaches(int from, int to) const;

  private:
    // A search skipped because its destination is out of reach.
    struct Skipped {
        uint32_t search;  // its number
        int inicio, destino;
    };
    void resetLastSearch();
    void label();
    std::optional<std::vector<int>> search(int inicio, int destino);
    // Brings the nodes to what the skipped searches would have left.
    void settle() const;
    void settleNow();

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

    std::vector<int> component_;  // strongly connected component of each node
    // Components are numbered so that a path only leads to lower numbers; while there are few
    // of them, reach_ holds which reach which (one bit row per component).
    int components_ = 0;
    std::vector<uint64_t> reach_;
    size_t reachWords_ = 0;
    uint32_t searchCount_ = 0;
    std::vector<uint32_t> hWritten_;  // the search that last wrote each node's hCost
    std::vector<Skipped> skipped_;    // one per start component, oldest first
    bool lastSkipped_ = false;        // the last search was skipped: its lists are not filled
    bool exactReach_ = false;         // no path cost saturates: searches reach what arcs do
};

}  // namespace rodovia
