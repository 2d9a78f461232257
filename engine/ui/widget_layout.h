#pragma once
// The widgets of the running scene as they sit on the screen: every enabled text label,
// button, slider or fill image on an active object, in scene order (later ones are drawn over
// earlier ones; read from the World's widget list, not a walk of every object), its rectangle
// from its position on the reference canvas and the widget's size times the object's scale,
// and the words it shows with their drawn extent.
//
// Text scales with the canvas and never below the readable size (readableTextPixels): 14 px,
// or 2.5 mm at the screen's density where that is more. A button grows to hold its caption
// with a margin, and a label's rectangle is its text's extent, so text never runs beyond its
// widget.
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/ui/canvas_scaler.h"

namespace rodovia {

class World;
class SceneObject;
class Component;
class TextMetrics;

enum class WidgetKind { Text, Button, Slider, Image, Map, Icon };

// Sizes on the reference canvas; buttons are touch targets (see CanvasScaler).
struct WidgetSizes {
    static constexpr float kButtonWidth = 96, kButtonHeight = 50;
    static constexpr float kSliderWidth = 160, kSliderHeight = 24;
    static constexpr float kImageWidth = 100, kImageHeight = 100;
    static constexpr float kCaptionFontSize = 18;
    // Room between a caption and its button's edge, in caption heights, each side.
    static constexpr float kCaptionMargin = 0.5f;
    static constexpr float kMinTextPixels = 14;
    static constexpr float kMinTextMillimetres = 2.5f;
};

struct WidgetView {
    WidgetKind kind = WidgetKind::Text;
    SceneObject* object = nullptr;
    Component* widget = nullptr;  // the TextLabel, Button, Slider, FillImage, MapView or Icon
    GuiRect rect;                 // screen pixels
    std::string text;             // the words shown (a button's caption, a label's text)
    GuiRect textRect;             // their drawn extent, centred in rect
    float textHeight = 0;         // pixels
    bool bold = false;
    // Under a modal panel: drawn dimmed, takes no input.
    bool covered = false;
    // The first widget of a modal panel: the backdrop to draw over the screen before it.
    const Color* backdrop = nullptr;
    [[nodiscard]] bool takesInput() const {
        return !covered && (kind == WidgetKind::Button || kind == WidgetKind::Slider);
    }
};

// The smallest text height in pixels that reads on a screen of that density.
[[nodiscard]] float readableTextPixels(float dpi);
// How far a slider's track stays in from its rectangle's ends: its knob's radius, so the knob
// never leaves the slider.
[[nodiscard]] float sliderKnobRadius(const GuiRect& slider);
// The room an icon takes before a button's caption of that height.
[[nodiscard]] float iconRoom(float textHeight);

[[nodiscard]] std::vector<WidgetView> layoutWidgets(const World& world, const CanvasScaler& scaler);
[[nodiscard]] std::vector<WidgetView> layoutWidgets(const World& world, const CanvasScaler& scaler,
                                                    const TextMetrics& metrics);

}  // namespace rodovia
