#pragma once
// The on-screen driving pads for touch screens, in the layout the player picks: steering
// buttons (left and right) or a steering wheel (its left and right halves) at the left edge,
// brake and gas at the right edge. A finger on a pad holds the pad's game key until it lifts
// or slides off; sliding from one steering pad to the other switches the key. Pads are placed
// on the reference canvas like widgets, so they scale with the screen and stay at least 9 mm,
// and they move along their edge (or shrink, never below 9 mm) to keep clear of the widgets
// shown, so a pad never covers the speed, the fuel or the map.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/input/controls_config.h"
#include "engine/input/key_holds.h"
#include "engine/ui/canvas_scaler.h"

namespace rodovia {

class TouchControls {
  public:
    enum Pad { Left, Right, Brake, Gas, PadCount };
    enum class Layout { Buttons, Wheel };
    static constexpr int kLayoutCount = 2;
    struct PadView {
        Pad pad;
        std::string key;
        const char* label;
        GuiRect rect;  // screen pixels
        bool held;
    };

    explicit TouchControls(TouchPads keys = {});

    // Places the pads on a screen, clear of `keepClear` (the widgets' rectangles) where the
    // screen has room.
    void layout(const CanvasScaler& scaler, Layout layout = Layout::Buttons,
                const std::vector<GuiRect>& keepClear = {});
    [[nodiscard]] Layout layoutKind() const { return layout_; }
    // Hidden pads take no fingers (fingers on them are let go).
    void setShown(bool shown, KeyHolds& holds);
    [[nodiscard]] bool shown() const { return shown_; }

    // True when the finger landed on a pad (and holds its key now).
    bool fingerDown(long long finger, ScreenPoint p, KeyHolds& holds);
    // True when the finger belongs to the pads.
    bool fingerMove(long long finger, ScreenPoint p, KeyHolds& holds);
    bool fingerUp(long long finger, KeyHolds& holds);
    void releaseAll(KeyHolds& holds);

    [[nodiscard]] std::array<PadView, PadCount> pads() const;
    [[nodiscard]] GuiRect rect(Pad pad) const { return rects_[pad]; }

  private:
    [[nodiscard]] int padAt(ScreenPoint p) const;

    std::array<std::string, PadCount> keys_;
    std::array<GuiRect, PadCount> rects_{};
    std::map<long long, Pad> fingers_;
    bool shown_ = false;
    Layout layout_ = Layout::Buttons;
};

}  // namespace rodovia
