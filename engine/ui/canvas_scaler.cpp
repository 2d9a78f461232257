#include "engine/ui/canvas_scaler.h"

#include <algorithm>

namespace rodovia {

namespace {

// One axis: `c` in reference units from the centre (positive toward the far edge), to pixels
// on a safe span from `start`, `size` pixels long.
float place(float c, float reference, float start, float size, float scale) {
    const float third = reference / 6;  // a third of the half-extent each side of the centre
    if (c <= -third) return start + (c + reference / 2) * scale;
    if (c >= third) return start + size - (reference / 2 - c) * scale;
    return start + size / 2 + c * scale;
}

}  // namespace

CanvasScaler::CanvasScaler(float widthPixels, float heightPixels, float dpi)
    : width_(std::max(widthPixels, 1.0f)),
      height_(std::max(heightPixels, 1.0f)),
      dpi_(dpi > 0 ? dpi : kDefaultDpi),
      scale_(std::min(width_ / kReferenceWidth, height_ / kReferenceHeight)),
      safe_{0, 0, width_, height_} {}

CanvasScaler::CanvasScaler(const Screen& screen)
    : CanvasScaler(static_cast<float>(screen.width), static_cast<float>(screen.height),
                   screen.dpi) {
    const float l = std::clamp(screen.safeLeft, 0.0f, width_ / 3);
    const float t = std::clamp(screen.safeTop, 0.0f, height_ / 3);
    const float r = std::clamp(screen.safeRight, 0.0f, width_ / 3);
    const float b = std::clamp(screen.safeBottom, 0.0f, height_ / 3);
    safe_ = {l, t, width_ - l - r, height_ - t - b};
    scale_ = std::min(safe_.width / kReferenceWidth, safe_.height / kReferenceHeight);
}

ScreenPoint CanvasScaler::point(float canvasX, float canvasY) const {
    return {place(canvasX, kReferenceWidth, safe_.x, safe_.width, scale_),
            place(-canvasY, kReferenceHeight, safe_.y, safe_.height, scale_)};
}

GuiRect CanvasScaler::rect(float canvasX, float canvasY, float w, float h, bool touchTarget) const {
    float pw = w * scale_, ph = h * scale_;
    if (touchTarget) {
        pw = std::max(pw, minTouchPixels());
        ph = std::max(ph, minTouchPixels());
    }
    ScreenPoint c = point(canvasX, canvasY);
    return {c.x - pw / 2, c.y - ph / 2, pw, ph};
}

}  // namespace rodovia
