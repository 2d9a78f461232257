#pragma once
// The pointer on the widgets: a press and a release on the same button click it, exactly as
// the runner's click step does (Button::click, which a hidden or non-interactable button
// refuses); a press on a slider drags its value. The topmost widget under the pointer takes
// the press.
#include <vector>

#include "engine/core/ref.h"
#include "engine/input/input.h"
#include "engine/ui/widget_layout.h"

namespace rodovia {

class Button;
class Slider;

class WidgetPointer {
  public:
    // Plays `events` (this frame's presses and releases) against `widgets`, then drags a held
    // slider to the pointer. Returns the number of clicks the buttons took.
    int update(const std::vector<WidgetView>& widgets, const std::vector<PointerEvent>& events,
               const Input& input);

    // The button or slider a held pointer went down on, or nullptr.
    [[nodiscard]] const Component* pressed() const;
    // The topmost button or slider at a point, or nullptr.
    [[nodiscard]] static const WidgetView* hit(const std::vector<WidgetView>& widgets,
                                               Vector3 position);

  private:
    Ref<Button> button_;
    Ref<Slider> slider_;
    GuiRect sliderRect_;
};

}  // namespace rodovia
