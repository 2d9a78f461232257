#pragma once
// The on-screen driving pads for touch screens: steer left and right on the left side, brake
// and gas on the right. A finger on a pad holds the pad's game key until it lifts or slides
// off; sliding from one steering pad to the other switches the key. Pads are placed on the
// reference canvas like widgets, so they scale with the screen and stay at least 9 mm.
#include <array>
#include <map>
#include <string>

#include "engine/input/controls_config.h"
#include "engine/input/key_holds.h"
#include "engine/ui/canvas_scaler.h"

namespace rodovia {

class TouchControls {
  public:
    enum Pad { Left, Right, Brake, Gas, PadCount };
    struct PadView {
        Pad pad;
        std::string key;
        const char* label;
        GuiRect rect;  // screen pixels
        bool held;
    };

    explicit TouchControls(TouchPads keys = {});

    // Places the pads on a screen.
    void layout(const CanvasScaler& scaler);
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
};

}  // namespace rodovia
