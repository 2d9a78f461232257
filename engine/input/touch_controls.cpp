#include "engine/input/touch_controls.h"

namespace rodovia {

namespace {

// Centres and sizes on the reference canvas: clear of the cab buttons at the lower left and
// the camera and teleport column at the right.
struct PadPlace {
    float x, y, w, h;
    const char* label;
};
constexpr PadPlace kPlaces[TouchControls::PadCount] = {
    {-580, -40, 110, 110, "<"},
    {-460, -40, 110, 110, ">"},
    {440, -270, 110, 150, "Freio"},
    {570, -250, 110, 190, "Acelerador"},
};

bool inside(const GuiRect& r, ScreenPoint p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

}  // namespace

TouchControls::TouchControls(TouchPads keys)
    : keys_{std::move(keys.left), std::move(keys.right), std::move(keys.brake),
            std::move(keys.gas)} {}

void TouchControls::layout(const CanvasScaler& scaler) {
    for (int i = 0; i < PadCount; ++i) {
        const PadPlace& p = kPlaces[i];
        rects_[i] = scaler.rect(p.x, p.y, p.w, p.h, true);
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
        out[i] = {static_cast<Pad>(i), keys_[i], kPlaces[i].label, rects_[i], held};
    }
    return out;
}

}  // namespace rodovia
