#pragma once
// Where the canvas lands on a screen. Widgets are placed on a reference canvas of 1280 x 720
// units (origin at the centre, y up, as the scene files give them); the canvas is scaled to fit
// the screen whole, and each widget keeps its distance to the nearest edge in each direction
// (left, centre or right third; top, middle or bottom third), so corner buttons stay in the
// corners from a narrow phone to a wide monitor. Touch targets never shrink below 9 mm at the
// screen's density.
#include "engine/ui/gui.h"

namespace rodovia {

struct ScreenPoint {
    float x = 0, y = 0;  // pixels, origin top-left, y down
};

class CanvasScaler {
  public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;
    static constexpr float kMinTouchMillimetres = 9;
    static constexpr float kDefaultDpi = 96;

    // Screen size in pixels and density in pixels per inch (0 or less: kDefaultDpi).
    CanvasScaler(float widthPixels, float heightPixels, float dpi);
    // The screen as the World has it, safe area included.
    explicit CanvasScaler(const Screen& screen);

    [[nodiscard]] float width() const { return width_; }
    [[nodiscard]] float height() const { return height_; }
    [[nodiscard]] float dpi() const { return dpi_; }
    // The part of the screen widgets keep to.
    [[nodiscard]] const GuiRect& safeArea() const { return safe_; }
    // Pixels per reference unit.
    [[nodiscard]] float scale() const { return scale_; }
    [[nodiscard]] float pixelsPerMillimetre() const { return dpi_ / 25.4f; }
    [[nodiscard]] float minTouchPixels() const {
        return kMinTouchMillimetres * pixelsPerMillimetre();
    }

    // A canvas point (reference units) on the screen, anchored to its nearest edges.
    [[nodiscard]] ScreenPoint point(float canvasX, float canvasY) const;
    // A rectangle of `w` x `h` reference units centred on a canvas point; a touch target grows
    // about its centre to at least minTouchPixels() each way.
    [[nodiscard]] GuiRect rect(float canvasX, float canvasY, float w, float h,
                               bool touchTarget) const;

  private:
    float width_, height_, dpi_, scale_;
    GuiRect safe_;
};

}  // namespace rodovia
