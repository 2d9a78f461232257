#include "game/navigation/RouteSearch.h"

#include <algorithm>
#include <climits>

#include "game/navigation/RouteCost.h"

namespace rodovia {
namespace {

// Open-set order: fCost, then order of entry. Both fit one integer compare.
uint64_t openKey(int fCost, uint32_t entry) {
    uint64_t f = static_cast<uint64_t>(static_cast<int64_t>(fCost) - INT_MIN);
    return f << 32 | entry;
}

uint32_t entryOf(uint64_t key) { return static_cast<uint32_t>(key); }

}  // namespace

std::string GraphError::message() const {
    return "road point " + std::to_string(point) + ": neighbour " + std::to_string(slot) + " is " +
           std::to_string(index) + ", outside the " + std::to_string(count) + " points";
}

std::optional<GraphError> RouteSearch::Build(std::span<const Point> points) {
    int count = static_cast<int>(points.size());
    for (int i = 0; i < count; ++i) {
        const auto& n = points[static_cast<size_t>(i)].neighbours;
        for (size_t j = 0; j < n.size(); ++j) {
            if (n[j] < 0 || n[j] >= count) {
                *this = RouteSearch{};
                return GraphError{i, static_cast<int>(j), n[j], count};
            }
        }
    }

    pontos_.assign(points.size(), Ponto{});
    positions_.resize(points.size());
    arcStart_.assign(points.size() + 1, 0);
    arcs_.clear();
    for (size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        Ponto& node = pontos_[i];
        node.posicao = p.position;
        node.peso = p.weight;
        node.Destinos = p.neighbours;
        positions_[i] = p.position;
        arcStart_[i] = static_cast<uint32_t>(arcs_.size());
        arcs_.insert(arcs_.end(), p.neighbours.begin(), p.neighbours.end());
    }
    arcStart_[points.size()] = static_cast<uint32_t>(arcs_.size());
    nearest_.build(positions_);

    open_.reserve(points.size());
    stamp_.assign(points.size(), 0);
    searchStamp_ = 0;
    touched_.clear();
    touched_.reserve(points.size());
    closed_.clear();
    closed_.reserve(points.size());
    searched_ = false;
    return std::nullopt;
}

Vector3 RouteSearch::posicao(int node) const {
    return contains(node) ? positions_[static_cast<size_t>(node)] : Vector3{};
}

int RouteSearch::FindNearestPoint(Vector3 position) const {
    int n = nearest_.nearest(position);
    return n < 0 ? Ponto::kNone : n;
}

int RouteSearch::CalcularDistancia(int origem, int destino) const {
    return stepCost(posicao(origem), posicao(destino));
}

void RouteSearch::resetLastSearch() {
    // Every node ends a search with gCost at the maximum and no origem unless the search reached
    // it, so undoing the previous search's nodes is the same as resetting them all.
    if (!searched_) {
        for (Ponto& p : pontos_) {
            p.gCost = kCostMax;
            p.origem = Ponto::kNone;
        }
        searched_ = true;
    } else {
        for (int i : touched_) {
            Ponto& p = pontos_[static_cast<size_t>(i)];
            p.gCost = kCostMax;
            p.origem = Ponto::kNone;
        }
    }
    touched_.clear();
    closed_.clear();
    open_.clear();
    if (searchStamp_ >= UINT32_MAX - 2) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        searchStamp_ = 0;
    }
    searchStamp_ += 2;
}

std::optional<std::vector<int>> RouteSearch::FindRoute(int inicio, int destino) {
    resetLastSearch();
    // A stray start has no neighbours and is never the destination.
    if (!contains(inicio)) {
        closed_.push_back(Ponto::kNone);
        return std::nullopt;
    }

    const uint32_t openMark = searchStamp_;
    const uint32_t closedMark = searchStamp_ + 1;
    const Vector3 goal = posicao(destino);
    uint32_t entries = 0;

    Ponto& start = pontos_[static_cast<size_t>(inicio)];
    start.gCost = 0;
    start.hCost = stepCost(positions_[static_cast<size_t>(inicio)], goal);
    stamp_[static_cast<size_t>(inicio)] = openMark;
    touched_.push_back(inicio);
    open_.push(inicio, openKey(start.fCost(), entries++));

    while (!open_.empty()) {
        const int atual = open_.top();
        if (atual == destino) return RetornarCaminho(destino);
        open_.pop();
        stamp_[static_cast<size_t>(atual)] = closedMark;
        closed_.push_back(atual);

        const int gAtual = pontos_[static_cast<size_t>(atual)].gCost;
        const Vector3 from = positions_[static_cast<size_t>(atual)];
        const uint32_t end = arcStart_[static_cast<size_t>(atual) + 1];
        for (uint32_t a = arcStart_[static_cast<size_t>(atual)]; a < end; ++a) {
            const int v = arcs_[a];
            const size_t vi = static_cast<size_t>(v);
            const uint32_t mark = stamp_[vi];
            if (mark == closedMark) continue;
            const int g = saturatingAdd(gAtual, stepCost(from, positions_[vi]));
            // A node this search has not reached yet holds the maximum from the reset; skipping
            // the read keeps unreached nodes out of the cache.
            if (!(g < (mark == openMark ? pontos_[vi].gCost : kCostMax))) continue;
            Ponto& node = pontos_[vi];
            node.origem = atual;
            node.gCost = g;
            node.hCost = stepCost(positions_[vi], goal);
            if (mark == openMark) {
                open_.decrease(v, openKey(node.fCost(), entryOf(open_.keyOf(v))));
            } else {
                stamp_[vi] = openMark;
                touched_.push_back(v);
                open_.push(v, openKey(node.fCost(), entries++));
            }
        }
    }
    return std::nullopt;
}

std::vector<int> RouteSearch::RetornarCaminho(int destino) const {
    if (!contains(destino)) return {};
    // Links of one search form a tree, but the walk is bounded anyway.
    size_t length = 1;
    for (int n = pontos_[static_cast<size_t>(destino)].origem;
         n != Ponto::kNone && length <= pontos_.size(); n = pontos_[static_cast<size_t>(n)].origem)
        ++length;
    std::vector<int> path(length);
    int n = destino;
    for (size_t k = length; k > 0; --k) {
        path[k - 1] = n;
        n = pontos_[static_cast<size_t>(n)].origem;
    }
    return path;
}

std::vector<int> RouteSearch::openList() const {
    std::vector<int> open;
    for (int n : touched_) {
        if (stamp_[static_cast<size_t>(n)] == searchStamp_) open.push_back(n);
    }
    return open;
}

RouteCheck RouteSearch::CheckRoute(std::span<const int> rota, int ultimoPonto, Vector3 origin,
                                   Vector3 icon) const {
    if (rota.size() < 2) return {};
    const int n = FindNearestPoint(origin);
    if (n != rota[0] && n != ultimoPonto) return {RouteAction::Reroute, n};
    const float a = squaredDistance(icon, posicao(rota[1]));
    const float b = squaredDistance(posicao(rota[1]), posicao(rota[0]));
    return {a < b ? RouteAction::DropFirst : RouteAction::Keep, n};
}

}  // namespace rodovia
