#include "engine/input/touch_controls.h"

#include <algorithm>
#include <cmath>

namespace rodovia {

namespace {

// Centres and sizes on the reference canvas, per layout: steering at the left edge, below
// the middle (over the cab buttons' strip), the pedals at the right edge between the map and
// the speed. The labels are pictures the painter draws.
struct PadPlace {
    float x, y, w, h;
    const char* label;
};
constexpr PadPlace kPlaces[TouchControls::kLayoutCount][TouchControls::PadCount] = {
    {{-570, -60, 120, 120, "left"},
     {-430, -60, 120, 120, "right"},
     {440, -40, 110, 150, "brake"},
     {570, -40, 110, 190, "gas"}},
    // The wheel's two halves make one disc.
    {{-560, -50, 120, 240, "wheel"},
     {-440, -50, 120, 240, "wheel"},
     {440, -40, 110, 150, "brake"},
     {570, -40, 110, 190, "gas"}},
};

bool inside(const GuiRect& r, ScreenPoint p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

bool overlaps(const GuiRect& a, const GuiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool clear(const GuiRect& r, const std::vector<GuiRect>& taken, const GuiRect& safe) {
    if (r.x < safe.x || r.y < safe.y || r.x + r.width > safe.x + safe.width ||
        r.y + r.height > safe.y + safe.height)
        return false;
    for (const GuiRect& t : taken)
        if (overlaps(r, t)) return false;
    return true;
}

// The nearest place up or down the edge where `r` is clear, at its own height or, failing
// that, at the least touch height; else the nearest clear square of the least touch size;
// `r` itself when there is none.
GuiRect placeClear(GuiRect r, const std::vector<GuiRect>& taken, const GuiRect& safe, float least) {
    if (clear(r, taken, safe)) return r;
    for (const float h : {r.height, std::max(least, r.height * 0.75f), least}) {
        GuiRect c = r;
        c.y += (r.height - h) / 2;
        c.height = h;
        const float step = std::max(2.0f, h / 16);
        for (float d = 0; d < safe.height; d += step) {
            for (const float dy : {-d, d}) {
                GuiRect t = c;
                t.y += dy;
                if (clear(t, taken, safe)) return t;
            }
        }
    }
    // A crowded edge (a panel open on a small screen): the nearest clear place anywhere, at
    // the least touch size, on a coarse grid.
    GuiRect c{r.x + (r.width - least) / 2, r.y + (r.height - least) / 2, least, least};
    const float step = least / 2;
    GuiRect best = r;
    float bestDistance = -1;
    for (float y = safe.y; y + least <= safe.y + safe.height; y += step) {
        for (float x = safe.x; x + least <= safe.x + safe.width; x += step) {
            const GuiRect t{x, y, least, least};
            const float d = std::abs(x - c.x) + std::abs(y - c.y);
            if ((bestDistance < 0 || d < bestDistance) && clear(t, taken, safe)) {
                best = t;
                bestDistance = d;
            }
        }
    }
    return best;
}

}  // namespace

TouchControls::TouchControls(TouchPads keys)
    : keys_{std::move(keys.left), std::move(keys.right), std::move(keys.brake),
            std::move(keys.gas)} {}

void TouchControls::layout(const CanvasScaler& scaler, Layout layout,
                           const std::vector<GuiRect>& keepClear) {
    layout_ = layout;
    const auto& places = kPlaces[static_cast<int>(layout)];
    std::vector<GuiRect> taken;
    taken.reserve(keepClear.size() + PadCount);
    taken.insert(taken.end(), keepClear.begin(), keepClear.end());
    const float least = scaler.minTouchPixels();
    for (int i = 0; i < PadCount; ++i) {
        const PadPlace& p = places[i];
        rects_[i] = scaler.rect(p.x, p.y, p.w, p.h, true);
    }
    // The wheel's halves move as one.
    if (layout == Layout::Wheel) {
        GuiRect both = rects_[Left];
        both.width = rects_[Right].x + rects_[Right].width - both.x;
        const GuiRect placed = placeClear(both, taken, scaler.safeArea(), least);
        for (const Pad half : {Left, Right}) {
            rects_[half].y = placed.y;
            rects_[half].height = placed.height;
        }
        taken.push_back(placed);
    }
    // The gas pedal, the one held longest, chooses its place before the brake.
    for (const Pad i : {Gas, Brake, Left, Right}) {
        if (layout == Layout::Wheel && (i == Left || i == Right)) continue;
        rects_[i] = placeClear(rects_[i], taken, scaler.safeArea(), least);
        taken.push_back(rects_[i]);
    }
}

void TouchControls::setShown(bool shown, KeyHolds& holds) {
    if (!shown) releaseAll(holds);
    shown_ = shown;
}

int TouchControls::padAt(ScreenPoint p) const {
    for (int i = 0; i < PadCount; ++i) {
        if (inside(rects_[i], p)) return i;
    }
    return -1;
}

bool TouchControls::fingerDown(long long finger, ScreenPoint p, KeyHolds& holds) {
    if (!shown_) return false;
    const int pad = padAt(p);
    if (pad < 0) return false;
    fingerUp(finger, holds);
    fingers_[finger] = static_cast<Pad>(pad);
    holds.hold(keys_[pad]);
    return true;
}

bool TouchControls::fingerMove(long long finger, ScreenPoint p, KeyHolds& holds) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return false;
    const int pad = padAt(p);
    if (pad == it->second) return true;
    holds.release(keys_[it->second]);
    if (pad < 0) {
        fingers_.erase(it);  // slid off: the finger is done with the pads
    } else {
        it->second = static_cast<Pad>(pad);
        holds.hold(keys_[pad]);
    }
    return true;
}

bool TouchControls::fingerUp(long long finger, KeyHolds& holds) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return false;
    holds.release(keys_[it->second]);
    fingers_.erase(it);
    return true;
}

void TouchControls::releaseAll(KeyHolds& holds) {
    for (const auto& [finger, pad] : fingers_) holds.release(keys_[pad]);
    fingers_.clear();
}

std::array<TouchControls::PadView, TouchControls::PadCount> TouchControls::pads() const {
    std::array<PadView, PadCount> out{};
    for (int i = 0; i < PadCount; ++i) {
        bool held = false;
        for (const auto& [finger, pad] : fingers_) held = held || pad == i;
        out[i] = {static_cast<Pad>(i), keys_[i], kPlaces[static_cast<int>(layout_)][i].label,
                  rects_[i], held};
    }
    return out;
}

}  // namespace rodovia
