#pragma once
// The widgets of the running scene as they sit on the screen: every enabled text label,
// button, slider or fill image on an active object, in scene order (later ones are drawn over
// earlier ones), its rectangle from its position on the reference canvas and the widget's size
// times the object's scale. Read from the World's widget list, not a walk of every object.
#include <string>
#include <vector>

#include "engine/ui/canvas_scaler.h"

namespace rodovia {

class World;
class SceneObject;
class Component;

enum class WidgetKind { Text, Button, Slider, Image };

// Sizes on the reference canvas; buttons are touch targets (see CanvasScaler).
struct WidgetSizes {
    static constexpr float kButtonWidth = 96, kButtonHeight = 50;
    static constexpr float kSliderWidth = 160, kSliderHeight = 24;
    static constexpr float kImageWidth = 100, kImageHeight = 100;
    static constexpr float kCaptionFontSize = 18;
};

struct WidgetView {
    WidgetKind kind = WidgetKind::Text;
    SceneObject* object = nullptr;
    Component* widget = nullptr;  // the TextLabel, Button, Slider or FillImage
    GuiRect rect;                 // screen pixels
};

[[nodiscard]] std::vector<WidgetView> layoutWidgets(const World& world, const CanvasScaler& scaler);

// What a button shows: its caption, or else its object's name in words ("MaisDinheiro" ->
// "Mais Dinheiro", "Cidade1" -> "Cidade 1").
[[nodiscard]] std::string buttonCaption(const SceneObject& object, const std::string& caption);

}  // namespace rodovia
