// The map's edges and obstacles (assets/scenes/world.json): walls round the towns and rails
// along the highways leave the road as the only way between towns, so no way round a toll
// barrier or a radar's trap exists; the rails hold a truck at full speed and full lock; trees
// and buildings stop it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>
#include <string>
#include <vector>

#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "game/road/TriggerCancela.h"
#include "tests/game/game_session.h"

namespace rodovia::testing {
namespace {

json start() { return {{"click", "start0"}}; }

// A box of the scene in the world: its centre, axes (scaled half sizes) and footprint.
struct SolidBox {
    Vector3 centre, ax, ay, az;  // half-size vectors along the box's own axes
    float minX, maxX, minZ, maxZ;
};

// The drivable map as a grid of 1 m cells, each with the vertical spans of the solid boxes
// over it. A truck stands on the highest top it can step onto (at most 0.5 m up, any drop
// down) and cannot enter a cell where a box fills any of the 0.5-2.0 m over that floor (its
// body). Boxes are widened by half a cell, so gaps under 2 m may close; the truck is 2.2 m
// wide, so a way it could drive stays open.
class Walkability {
  public:
    static constexpr float kX0 = -220, kZ0 = -220, kSize = 1.0f;
    static constexpr int kW = 1700, kH = 1660;

    void add(const SolidBox& b) { boxes_.push_back(b); }

    void build() {
        struct Span {
            size_t cell;
            float lo, hi;
        };
        std::vector<Span> all;
        for (const SolidBox& b : boxes_) {
            const int i0 = std::max(0, cell(b.minX - kX0)),
                      i1 = std::min(kW - 1, cell(b.maxX - kX0));
            const int j0 = std::max(0, cell(b.minZ - kZ0)),
                      j1 = std::min(kH - 1, cell(b.maxZ - kZ0));
            for (int i = i0; i <= i1; ++i) {
                for (int j = j0; j <= j1; ++j) {
                    const Vector3 p{kX0 + (static_cast<float>(i) + 0.5f) * kSize, 0,
                                    kZ0 + (static_cast<float>(j) + 0.5f) * kSize};
                    float lo = 0, hi = 0;
                    if (span(b, p, lo, hi)) all.push_back({index(i, j), lo, hi});
                }
            }
        }
        std::sort(all.begin(), all.end(),
                  [](const Span& a, const Span& b) { return a.cell < b.cell; });
        first_.assign(static_cast<size_t>(kW * kH) + 1, 0);
        for (const Span& x : all) ++first_[x.cell + 1];
        for (size_t k = 1; k < first_.size(); ++k) first_[k] += first_[k - 1];
        spans_.clear();
        for (const Span& x : all) spans_.emplace_back(x.lo, x.hi);
    }

    // Whether a truck on the floor under `from` (within a metre of `fromY`) can reach the
    // floor within a metre of `toY` at `to`.
    [[nodiscard]] bool reaches(Vector3 from, float fromY, Vector3 to, float toY) const {
        const int si = cell(from.x - kX0), sj = cell(from.z - kZ0);
        const int gi = cell(to.x - kX0), gj = cell(to.z - kZ0);
        std::vector<float> floorAt(static_cast<size_t>(kW * kH),
                                   std::numeric_limits<float>::quiet_NaN());
        std::queue<std::pair<int, int>> todo;
        const float f0 = floorUnder(si, sj, fromY + 1.0f);
        if (std::isnan(f0)) return false;
        floorAt[index(si, sj)] = f0;
        todo.emplace(si, sj);
        while (!todo.empty()) {
            auto [i, j] = todo.front();
            todo.pop();
            const float f = floorAt[index(i, j)];
            if (i == gi && j == gj && std::abs(f - toY) < 1.0f) return true;
            for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int ni = i + di, nj = j + dj;
                if (ni < 0 || nj < 0 || ni >= kW || nj >= kH) continue;
                const float nf = floorUnder(ni, nj, f + 0.5f);
                if (std::isnan(nf)) continue;
                float& seen = floorAt[index(ni, nj)];
                // One floor per cell is kept: the highest reached (a lower one leads nowhere
                // the higher cannot drop to).
                if (!std::isnan(seen) && seen >= nf - 0.01f) continue;
                seen = nf;
                todo.emplace(ni, nj);
            }
        }
        return false;
    }

  private:
    static int cell(float metres) { return static_cast<int>(std::floor(metres / kSize)); }
    static size_t index(int i, int j) {
        return static_cast<size_t>(i) * kH + static_cast<size_t>(j);
    }

    // The floor a truck at most `reach` high stands on in the cell, or NaN if its body would
    // meet a box there.
    [[nodiscard]] float floorUnder(int i, int j, float reach) const {
        float floor = 0;  // the ground
        const size_t c = index(i, j);
        const auto* begin = spans_.data() + first_[c];
        const auto* end = spans_.data() + first_[c + 1];
        for (const auto* s = begin; s != end; ++s) {
            if (s->second <= reach && s->second > floor) floor = s->second;
        }
        for (const auto* s = begin; s != end; ++s) {
            const auto [lo, hi] = *s;
            if (hi > floor + 0.5f && lo < floor + 2.0f)
                return std::numeric_limits<float>::quiet_NaN();
        }
        return floor;
    }

    // The box's vertical span over the point, widened by half a cell across.
    static bool span(const SolidBox& b, Vector3 p, float& lo, float& hi) {
        // Solve p.xz = c + u*ax + w*az (+ v*ay) for the footprint: the boxes here are tilted
        // by a few degrees at most, so the horizontal parts of ax and az carry the footprint.
        const float ax2 = b.ax.x * b.ax.x + b.ax.z * b.ax.z,
                    az2 = b.az.x * b.az.x + b.az.z * b.az.z;
        const float dx = p.x - b.centre.x, dz = p.z - b.centre.z;
        const float u = (dx * b.ax.x + dz * b.ax.z) / ax2, w = (dx * b.az.x + dz * b.az.z) / az2;
        const float mu = 0.5f * kSize / std::sqrt(ax2), mw = 0.5f * kSize / std::sqrt(az2);
        if (std::abs(u) > 1 + mu || std::abs(w) > 1 + mw) return false;
        const float uc = std::clamp(u, -1.0f, 1.0f), wc = std::clamp(w, -1.0f, 1.0f);
        const float y = b.centre.y + uc * b.ax.y + wc * b.az.y;
        const float h = std::abs(b.ay.y);
        lo = y - h;
        hi = y + h;
        return true;
    }

    std::vector<SolidBox> boxes_;
    std::vector<size_t> first_;                   // where each cell's spans start
    std::vector<std::pair<float, float>> spans_;  // (bottom, top) of the boxes over a cell
};

SolidBox solid(const SceneObject& o, const BoxCollider& c) {
    const Quaternion q = o.transform.rotation();
    const Vector3 s = o.transform.lossyScale();
    const Vector3 half{std::abs(c.size.x * s.x) / 2, std::abs(c.size.y * s.y) / 2,
                       std::abs(c.size.z * s.z) / 2};
    SolidBox b;
    b.centre =
        o.transform.position() + q * Vector3{c.center.x * s.x, c.center.y * s.y, c.center.z * s.z};
    b.ax = q * Vector3{half.x, 0, 0};
    b.ay = q * Vector3{0, half.y, 0};
    b.az = q * Vector3{0, 0, half.z};
    const float ex = std::abs(b.ax.x) + std::abs(b.ay.x) + std::abs(b.az.x);
    const float ez = std::abs(b.ax.z) + std::abs(b.ay.z) + std::abs(b.az.z);
    b.minX = b.centre.x - ex, b.maxX = b.centre.x + ex;
    b.minZ = b.centre.z - ez, b.maxZ = b.centre.z + ez;
    return b;
}

// Every static solid box of the map but the ground, plus the given trigger volumes as walls.
Walkability mapOf(GameSession& s, const std::vector<std::string>& trapsAsWalls) {
    Walkability map;
    for (const auto& o : s.world->objects()) {
        if (o->id == "ground" || !o->activeInHierarchy() || o->getComponent<RigidBody>()) continue;
        const auto* c = o->getComponent<BoxCollider>();
        if (!c) continue;
        const bool trap =
            std::find(trapsAsWalls.begin(), trapsAsWalls.end(), o->id) != trapsAsWalls.end();
        if (c->isTrigger && !trap) continue;
        map.add(solid(*o, *c));
    }
    map.build();
    return map;
}

// Points on the lane that passes through a gate or trap, `metres` before (negative) or
// after it, and the road's height there.
Vector3 onTheLane(SceneObject& gate, float metres) {
    return gate.transform.position() + gate.transform.forward() * metres +
           gate.transform.right() * 3.5f;
}

void setBarriers(GameSession& s, const std::string& toll, bool open) {
    for (const std::string& g : {toll + "Gate", toll + "GateB"}) {
        auto& t = *s.object(g).getComponent<TriggerCancela>();
        t.Cancela->transform.setLocalEulerAngles(open ? t.RotateAberto : t.RotateFechado);
    }
}

struct Crossing {
    const char* what;  // a toll (its barriers closed) or a radar (its trap as a wall)
    bool toll;
};

TEST(MapEdges, NoWayPassesATollWithoutItsBarrierOrARadarWithoutItsTrap) {
    GameSession s("world");
    s.play({frames(2), start(), frames(2)});
    for (const Crossing& c :
         {Crossing{"toll1", true}, Crossing{"toll2", true}, Crossing{"radar1", false},
          Crossing{"radar2", false}, Crossing{"radar3", false}}) {
        SCOPED_TRACE(c.what);
        SceneObject& gate = s.object(c.toll ? std::string(c.what) + "Gate" : c.what);
        const float road = gate.transform.position().y - 3;
        const Vector3 before = onTheLane(gate, -25), after = onTheLane(gate, 25);
        for (bool blocked : {true, false}) {
            if (c.toll) setBarriers(s, c.what, !blocked);
            const Walkability map = mapOf(s, blocked && !c.toll ? std::vector<std::string>{c.what}
                                                                : std::vector<std::string>{});
            EXPECT_EQ(map.reaches(before, road, after, road), !blocked)
                << (blocked ? "a way round it" : "the road itself does not lead through");
            EXPECT_EQ(map.reaches(after, road, before, road), !blocked) << "the other way";
        }
        if (c.toll) setBarriers(s, c.what, false);
    }
}

}  // namespace
}  // namespace rodovia::testing

namespace rodovia::testing {
namespace {

// The truck at `at` heading along `forward` at `speed` (m/s), holding the keys.
void launch(GameSession& s, Vector3 at, Vector3 forward, float speed,
            const std::vector<std::string>& keys) {
    const float yaw = std::atan2(forward.x, forward.z) * 57.29578f;
    std::vector<json> steps = {
        {{"move", "truck"}, {"position", {at.x, at.y, at.z}}, {"rotation", {0, yaw, 0}}},
        {{"set", "truck"},
         {"component", "RigidBody"},
         {"field", "velocity"},
         {"value", {forward.x * speed, 0, forward.z * speed}}}};
    for (const std::string& k : keys) steps.push_back({{"hold", k}});
    s.play(steps);
}

// A highway stretch's top, the middle of its surface.
Vector3 surface(SceneObject& stretch) {
    return stretch.transform.position() +
           stretch.transform.up() * (stretch.transform.lossyScale().y / 2);
}

TEST(MapEdges, AtFullSpeedAndFullLockTheRailsHoldTheTruckOnTheHighway) {
    // On H1's hill, where the road stands ten metres over the fields, and on a curve.
    struct Case {
        const char* stretch;
        const char* key;
    };
    for (const Case& c :
         {Case{"H1_60", "d"}, Case{"H1_60", "a"}, Case{"H2_30", "d"}, Case{"H3_100", "a"}}) {
        SCOPED_TRACE(std::string(c.stretch) + " steering " + c.key);
        GameSession s("world");
        s.play({frames(2), start(), frames(2)});
        SceneObject& stretch = s.object(c.stretch);
        const Vector3 f = stretch.transform.forward(), r = stretch.transform.right();
        launch(s, surface(stretch) + r * 3.5f + Vector3{0, 1.3f, 0}, f, 100 / 3.6f, {"w", c.key});
        const std::string road = std::string(c.stretch).substr(0, 2) + "_";
        for (int k = 0; k < 25; ++k) {
            s.play({{{"frames", 10}, {"dt", 0.02}}});
            const Vector3 p = s.object("truck").transform.position();
            // The nearest stretch of the same highway, and how far across it the truck is.
            float best = 1e9f, across = 0, below = 0;
            for (const auto& o : s.world->objects()) {
                if (o->id.rfind(road, 0) != 0) continue;
                const Vector3 top = surface(*o);
                const float d = distance(Vector3{p.x, 0, p.z}, Vector3{top.x, 0, top.z});
                if (d >= best) continue;
                best = d;
                across = std::abs(dot(p - top, o->transform.right()));
                below = top.y - p.y;
            }
            ASSERT_LT(across, 7.6f) << "the truck left the road at step " << k;
            ASSERT_LT(below, 0.5f) << "the truck fell off the road at step " << k;
        }
    }
}

// Trees and buildings are solid: a truck driven at one stops against it.
TEST(MapEdges, TreesAndBuildingsStopTheTruck) {
    struct Case {
        const char* id;
        Vector3 from;     // where the truck starts, on the street
        Vector3 forward;  // the way to the obstacle, clear of anything else
        float face;       // how far from the obstacle's centre its near face is
    };
    for (const Case& c : {Case{"tree1_000", {-37, 1.3f, -86.3f}, {-1, 0, 0}, 0.35f},
                          Case{"building1_12", {-37, 1.3f, -10}, {1, 0, 0}, 7.5f}}) {
        SCOPED_TRACE(c.id);
        GameSession s("world");
        s.play({frames(2), start(), frames(2)});
        const Vector3 target = s.object(c.id).transform.position();
        const Vector3 forward = c.forward;
        launch(s, c.from, forward, 0, {"w"});
        s.play({{{"frames", 300}, {"dt", 0.02}}});
        const Vector3 p = s.object("truck").transform.position();
        // The truck's nose is 3 m ahead of its centre.
        EXPECT_LT(dot(p - target, forward), -c.face - 2.5f) << "the truck drove into it";
        EXPECT_GT(dot(p - c.from, forward), 1) << "the truck did not drive at all";
    }
}

}  // namespace
}  // namespace rodovia::testing
