#pragma once
// The widgets of the running scene as they sit on the screen: every active object with a text
// label, button, slider or fill image, in scene order (later ones are drawn over earlier
// ones), its rectangle from its position on the reference canvas and the widget's size times
// the object's scale.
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

}  // namespace rodovia
