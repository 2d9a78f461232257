/*
 * Turns the frame's pointer events into button clicks and slider values, using rectangles the
 * layout has already placed. A press remembers at most one button or slider, and the release that
 * follows compares against it. After the events, a slider still remembered follows the held
 * pointer, so its value keeps changing on frames that bring no event.
 */
#include "engine/ui/widget_pointer.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace rodovia {

namespace {

bool inside(const GuiRect& r, Vector3 p) {
    // The right and bottom edges are excluded, so a point on the border of two touching widgets
    // belongs to one of them.
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

void drag(Slider& s, const GuiRect& r, float x) {
    // Along the track, which ends a knob's radius in from the slider's ends.
    const float inset = sliderKnobRadius(r), span = r.width - 2 * inset;
    // For a 160 by 24 slider at x 100 the inset is 7.2 and the span 145.6, so a pointer at 180
    // gives t = 0.5. A slider with no span yields its minimum.
    const float t = span > 0 ? std::clamp((x - r.x - inset) / span, 0.0f, 1.0f) : 0.0f;
    s.setValue(s.minValue() + t * (s.maxValue() - s.minValue()));
}

}  // namespace

const WidgetView* WidgetPointer::hit(const std::vector<WidgetView>& widgets, Vector3 position) {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        // Labels, images and covered widgets are passed over, so they don't block a button drawn
        // beneath them.
        if (!it->takesInput()) continue;
        if (inside(it->rect, position)) return &*it;
    }
    return nullptr;
}

int WidgetPointer::update(const std::vector<WidgetView>& widgets,
                          const std::vector<PointerEvent>& events, const Input& input) {
    int clicks = 0;
    for (const PointerEvent& e : events) {
        const WidgetView* under = hit(widgets, e.position);
        if (e.down) {
            button_.reset();
            slider_.reset();
            if (!under) continue;
            if (under->kind == WidgetKind::Button) {
                button_.reset(static_cast<Button*>(under->widget));
            } else {
                slider_.reset(static_cast<Slider*>(under->widget));
                // Kept because later frames drag against the rectangle as it was at the press.
                sliderRect_ = under->rect;
                drag(*slider_, sliderRect_, e.position.x);
            }
        } else {
            Button* b = button_.get();
            if (b && under && under->widget == b) {
                // Guarded as the runner's click is: a failing handler is logged, never thrown
                // out of the frame.
                bool clicked = false;
                b->world().guardedWork("click on '" + b->gameObject().path() + "'",
                                       [&] { clicked = b->click(); });
                if (clicked) ++clicks;
            }
            button_.reset();
            slider_.reset();
        }
    }
    if (Slider* s = slider_.get(); s && input.pointerHeld()) {
        drag(*s, sliderRect_, input.pointerPosition().x);
    }
    return clicks;
}

const Component* WidgetPointer::pressed() const {
    if (Button* b = button_.get()) return b;
    return slider_.get();
}

}  // namespace rodovia
