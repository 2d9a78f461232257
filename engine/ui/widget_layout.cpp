#include "engine/ui/widget_layout.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/fill_image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"

namespace rodovia {

std::vector<WidgetView> layoutWidgets(const World& world, const CanvasScaler& scaler) {
    std::vector<WidgetView> out;
    for (const auto& owned : world.objects()) {
        SceneObject& o = *owned;
        if (o.destroyed() || !o.activeInHierarchy()) continue;
        const Vector3 p = o.transform.position();
        // The object's scale stretches its widget, as on a scene editor's canvas.
        const Vector3 k = o.transform.lossyScale();
        const float sx = std::abs(k.x), sy = std::abs(k.y);
        for (const auto& c : o.components()) {
            if (!c->enabled) continue;
            WidgetView v;
            v.object = &o;
            v.widget = c.get();
            if (dynamic_cast<Button*>(c.get())) {
                v.kind = WidgetKind::Button;
                v.rect = scaler.rect(p.x, p.y, WidgetSizes::kButtonWidth * sx,
                                     WidgetSizes::kButtonHeight * sy, true);
            } else if (dynamic_cast<Slider*>(c.get())) {
                v.kind = WidgetKind::Slider;
                v.rect = scaler.rect(p.x, p.y, WidgetSizes::kSliderWidth * sx,
                                     WidgetSizes::kSliderHeight * sy, true);
            } else if (dynamic_cast<FillImage*>(c.get())) {
                v.kind = WidgetKind::Image;
                v.rect = scaler.rect(p.x, p.y, WidgetSizes::kImageWidth * sx,
                                     WidgetSizes::kImageHeight * sy, false);
            } else if (auto* t = dynamic_cast<TextLabel*>(c.get())) {
                v.kind = WidgetKind::Text;
                // One line centred on the position; the width is only a guide for clipping.
                const float h = static_cast<float>(t->fontSize) * 1.4f;
                v.rect = scaler.rect(p.x, p.y, CanvasScaler::kReferenceWidth / 2, h, false);
            } else {
                continue;
            }
            out.push_back(v);
        }
    }
    return out;
}

}  // namespace rodovia
