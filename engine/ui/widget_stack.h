#pragma once
// A row or column of widgets anchored to a corner or edge of the screen's safe area ("Stack"
// in scenes). The widgets of the object's direct children line up from the anchor in scene
// order, `spacing` apart, `margin` from the safe area's edges, at their own sizes (a button
// grown for its caption or to a touch target), so they never overlap whatever the screen's
// shape or density; the children's own positions are not used. A row that would leave the safe
// area wraps onto a new line.
//
// Scene fields (reference units, see CanvasScaler): anchor (UpperLeft ... LowerRight),
// vertical (a column; false: a row), spacing 12, margin 16, offsetX and offsetY (moved in
// from the anchored edges, to keep clear of another stack in the same corner), modal (while
// any of its widgets shows, everything drawn before it is dimmed by `backdrop` and takes no
// input: a pause panel, a full-screen advert), clearOf (another stack in the same corner: where
// the two would overlap, this one moves aside along the edge, or past the other away from the
// edge where there is no room beside it, whatever size the other's widgets came to).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/meta/type_registry.h"
#include "engine/ui/gui.h"

namespace rodovia {

class WidgetStack : public Component {
  public:
    TextAnchor anchor = TextAnchor::UpperLeft;
    bool vertical = true;
    float spacing = 12;
    float margin = 16;
    float offsetX = 0;
    float offsetY = 0;
    bool modal = false;
    Color backdrop = {0.02f, 0.03f, 0.06f, 0.72f};
    Ref<SceneObject> clearOf;

    static void reflect(TypeBuilder<WidgetStack>& t) {
        FIELD(t, anchor);
        FIELD(t, vertical);
        FIELD(t, spacing);
        FIELD(t, margin);
        FIELD(t, offsetX);
        FIELD(t, offsetY);
        FIELD(t, modal);
        FIELD(t, backdrop);
        FIELD(t, clearOf);
    }
};

}  // namespace rodovia
