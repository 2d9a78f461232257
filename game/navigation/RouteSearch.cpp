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
    searchCount_ = 0;
    hWritten_.assign(points.size(), 0);
    skipped_.clear();
    lastSkipped_ = false;
    label();
    // Where no path's cost can reach the int range, a search reaches exactly what the graph
    // does; otherwise saturated steps hide nodes, and every search runs in full.
    long long longest = 0;
    for (size_t v = 0; v < points.size(); ++v) {
        for (uint32_t a = arcStart_[v]; a < arcStart_[v + 1]; ++a) {
            longest = std::max<long long>(
                longest, stepCost(positions_[v], positions_[static_cast<size_t>(arcs_[a])]));
        }
    }
    exactReach_ = longest * static_cast<long long>(points.size()) < INT_MAX;
    return std::nullopt;
}

void RouteSearch::label() {
    // Tarjan's algorithm without recursion. A component is finished only after every component
    // it reaches, so the numbers given in that order only ever fall along a path.
    const size_t n = pontos_.size();
    component_.assign(n, -1);
    std::vector<int> index(n, -1), low(n, 0), stack;
    std::vector<char> onStack(n, 0);
    std::vector<std::pair<int, uint32_t>> calls;  // node, next arc
    int counter = 0;
    components_ = 0;
    for (size_t root = 0; root < n; ++root) {
        if (index[root] >= 0) continue;
        calls.emplace_back(static_cast<int>(root), arcStart_[root]);
        index[root] = low[root] = counter++;
        stack.push_back(static_cast<int>(root));
        onStack[root] = 1;
        while (!calls.empty()) {
            auto& [v, next] = calls.back();
            const auto vi = static_cast<size_t>(v);
            if (next < arcStart_[vi + 1]) {
                const auto w = static_cast<size_t>(arcs_[next++]);
                if (index[w] < 0) {
                    index[w] = low[w] = counter++;
                    stack.push_back(static_cast<int>(w));
                    onStack[w] = 1;
                    calls.emplace_back(static_cast<int>(w), arcStart_[w]);
                } else if (onStack[w]) {
                    low[vi] = std::min(low[vi], index[w]);
                }
                continue;
            }
            if (low[vi] == index[vi]) {
                int w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[static_cast<size_t>(w)] = 0;
                    component_[static_cast<size_t>(w)] = components_;
                } while (w != v);
                ++components_;
            }
            const int done = v;
            calls.pop_back();
            if (!calls.empty()) {
                const auto parent = static_cast<size_t>(calls.back().first);
                low[parent] = std::min(low[parent], low[static_cast<size_t>(done)]);
            }
        }
    }
    // Which components reach which, while that fits in half a megabyte.
    reach_.clear();
    reachWords_ = 0;
    constexpr int kMaxComponents = 2048;
    if (components_ > kMaxComponents) return;
    reachWords_ = (static_cast<size_t>(components_) + 63) / 64;
    reach_.assign(static_cast<size_t>(components_) * reachWords_, 0);
    std::vector<std::vector<int>> members(static_cast<size_t>(components_));
    for (size_t v = 0; v < n; ++v)
        members[static_cast<size_t>(component_[v])].push_back(static_cast<int>(v));
    // Lower numbers first: everything a component leads to is complete before it.
    for (int c = 0; c < components_; ++c) {
        uint64_t* row = &reach_[static_cast<size_t>(c) * reachWords_];
        row[static_cast<size_t>(c) / 64] |= uint64_t{1} << (c % 64);
        for (int v : members[static_cast<size_t>(c)]) {
            const auto vi = static_cast<size_t>(v);
            for (uint32_t a = arcStart_[vi]; a < arcStart_[vi + 1]; ++a) {
                const int d = component_[static_cast<size_t>(arcs_[a])];
                if (d == c) continue;
                const uint64_t* other = &reach_[static_cast<size_t>(d) * reachWords_];
                for (size_t k = 0; k < reachWords_; ++k) row[k] |= other[k];
            }
        }
    }
}

std::optional<bool> RouteSearch::reaches(int from, int to) const {
    if (!contains(from) || !contains(to)) return false;
    const int a = component_[static_cast<size_t>(from)];
    const int b = component_[static_cast<size_t>(to)];
    if (a == b) return true;
    if (b > a) return false;
    if (reachWords_ == 0) return std::nullopt;
    return ((reach_[static_cast<size_t>(a) * reachWords_ + static_cast<size_t>(b) / 64] >>
             (b % 64)) &
            1u) != 0;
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
    if (exactReach_ && contains(inicio) && reaches(inicio, destino) == false) {
        // Out of reach: the answer is known at once. The search is only noted; the nodes and
        // lists catch up when someone looks at them.
        ++searchCount_;
        const int from = component_[static_cast<size_t>(inicio)];
        // An older skipped search from the same component wrote the same nodes: this one wins.
        std::erase_if(skipped_, [&](const Skipped& k) {
            return component_[static_cast<size_t>(k.inicio)] == from;
        });
        skipped_.push_back({searchCount_, inicio, destino});
        lastSkipped_ = true;
        return std::nullopt;
    }
    lastSkipped_ = false;
    return search(inicio, destino);
}

void RouteSearch::settle() const {
    // Const callers look at the nodes; filling them in changes nothing they could see.
    if (!skipped_.empty()) const_cast<RouteSearch*>(this)->settleNow();
}

void RouteSearch::settleNow() {
    if (skipped_.empty()) return;
    // Each skipped search would have written hCost on every node its start reaches (costs do
    // not saturate here, so the search reaches what the graph does), and a later search's
    // writes win. The last search, when it was skipped, is run for real (its lists and links).
    std::vector<Skipped> pending;
    pending.swap(skipped_);
    const bool rerunLast = lastSkipped_;
    lastSkipped_ = false;
    const size_t older = rerunLast ? pending.size() - 1 : pending.size();
    std::vector<int> todo;
    std::vector<uint32_t> seen(pontos_.size(), 0);
    for (size_t k = 0; k < older; ++k) {
        const Skipped& s = pending[k];
        const Vector3 goal = posicao(s.destino);
        const auto mark = static_cast<uint32_t>(k + 1);
        todo.assign(1, s.inicio);
        seen[static_cast<size_t>(s.inicio)] = mark;
        while (!todo.empty()) {
            const auto v = static_cast<size_t>(todo.back());
            todo.pop_back();
            if (hWritten_[v] < s.search) {
                pontos_[v].hCost = stepCost(positions_[v], goal);
                hWritten_[v] = s.search;
            }
            for (uint32_t a = arcStart_[v]; a < arcStart_[v + 1]; ++a) {
                const auto w = static_cast<size_t>(arcs_[a]);
                if (seen[w] == mark) continue;
                seen[w] = mark;
                todo.push_back(static_cast<int>(w));
            }
        }
    }
    if (rerunLast) {
        const uint32_t count = searchCount_;
        searchCount_ = pending.back().search - 1;
        search(pending.back().inicio, pending.back().destino);
        searchCount_ = count;
    }
}

std::optional<std::vector<int>> RouteSearch::search(int inicio, int destino) {
    resetLastSearch();
    ++searchCount_;
    const uint32_t number = searchCount_;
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
    hWritten_[static_cast<size_t>(inicio)] = number;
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
            hWritten_[vi] = number;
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
    settle();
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
    settle();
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
