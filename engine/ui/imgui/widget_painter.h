#pragma once
// Draws the scene's widgets, the immediate GUI's labels and the touch pads into a GUI draw
// list, in screen pixels.
#include <string>
#include <vector>

#include "engine/input/touch_controls.h"
#include "engine/ui/widget_layout.h"

struct ImDrawList;

namespace rodovia {

class GuiFont;
class Gui;

struct WidgetColors {
    // Button face, pressed face, disabled face, caption.
    static constexpr unsigned kButton = 0xFFD8731Eu;  // ABGR: a strong blue
    static constexpr unsigned kButtonPressed = 0xFF9A5214u;
    static constexpr unsigned kButtonDisabled = 0xFF8A8A8Au;
    static constexpr unsigned kButtonSelected = 0xFF4CA02Eu;  // a strong green
    static constexpr unsigned kCaption = 0xFFFFFFFFu;
    static constexpr unsigned kSliderTrack = 0xB0303030u;
    static constexpr unsigned kSliderFill = 0xFF1E9BF0u;  // amber
    static constexpr unsigned kSliderKnob = 0xFFF5F5F5u;
    static constexpr unsigned kPad = 0x60FFFFFFu;
    static constexpr unsigned kPadHeld = 0xA0FFFFFFu;
};

class WidgetPainter {
  public:
    WidgetPainter(ImDrawList& list, const GuiFont& font, float scale)
        : list_(list), font_(font), scale_(scale) {}

    // `pressed`: the button or slider a held pointer is on (drawn pressed).
    void widgets(const std::vector<WidgetView>& widgets, const Component* pressed);
    void labels(const Gui& gui);
    void touchPads(const TouchControls& pads);  // pad_painter.cpp

  private:
    void button(const WidgetView& v, bool pressed);
    void slider(const WidgetView& v);
    void image(const WidgetView& v);
    void text(const WidgetView& v);
    void map(const WidgetView& v);   // map_painter.cpp
    void icon(const WidgetView& v);  // icon_painter.cpp
    // The symbol `name` fitted in `r`, in `color` (icon_painter.cpp).
    void icon(const std::string& name, const GuiRect& r, unsigned color);

    ImDrawList& list_;
    const GuiFont& font_;
    float scale_;
};

}  // namespace rodovia
