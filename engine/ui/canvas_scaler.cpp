#include "engine/ui/canvas_scaler.h"

#include <algorithm>

namespace rodovia {

namespace {

// One axis: `c` in reference units from the centre (positive toward `far` edge), to pixels
// from the near edge of a screen `size` pixels long.
float place(float c, float reference, float size, float scale) {
    const float third = reference / 6;  // a third of the half-extent each side of the centre
    if (c <= -third) return (c + reference / 2) * scale;
    if (c >= third) return size - (reference / 2 - c) * scale;
    return size / 2 + c * scale;
}

}  // namespace

CanvasScaler::CanvasScaler(float widthPixels, float heightPixels, float dpi)
    : width_(std::max(widthPixels, 1.0f)),
      height_(std::max(heightPixels, 1.0f)),
      dpi_(dpi > 0 ? dpi : kDefaultDpi),
      scale_(std::min(width_ / kReferenceWidth, height_ / kReferenceHeight)) {}

ScreenPoint CanvasScaler::point(float canvasX, float canvasY) const {
    return {place(canvasX, kReferenceWidth, width_, scale_),
            place(-canvasY, kReferenceHeight, height_, scale_)};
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
