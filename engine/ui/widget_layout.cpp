#include "engine/ui/widget_layout.h"

#include <cctype>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/fill_image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"

namespace rodovia {

namespace {

bool upperAscii(char c) { return c >= 'A' && c <= 'Z'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<WidgetView> layoutWidgets(const World& world, const CanvasScaler& scaler) {
    std::vector<WidgetView> out;
    const std::vector<Component*>& widgets = world.listed(ComponentList::Widget);
    out.reserve(widgets.size());
    for (Component* c : widgets) {
        if (!c->enabled) continue;
        SceneObject& o = c->gameObject();
        if (o.destroyed() || !o.activeInHierarchy()) continue;
        const Vector3 p = o.transform.position();
        // The object's scale stretches its widget, as on a scene editor's canvas.
        const Vector3 k = o.transform.lossyScale();
        const float sx = std::abs(k.x), sy = std::abs(k.y);
        WidgetView v;
        v.object = &o;
        v.widget = c;
        if (dynamic_cast<Button*>(c)) {
            v.kind = WidgetKind::Button;
            v.rect = scaler.rect(p.x, p.y, WidgetSizes::kButtonWidth * sx,
                                 WidgetSizes::kButtonHeight * sy, true);
        } else if (dynamic_cast<Slider*>(c)) {
            v.kind = WidgetKind::Slider;
            v.rect = scaler.rect(p.x, p.y, WidgetSizes::kSliderWidth * sx,
                                 WidgetSizes::kSliderHeight * sy, true);
        } else if (dynamic_cast<FillImage*>(c)) {
            v.kind = WidgetKind::Image;
            v.rect = scaler.rect(p.x, p.y, WidgetSizes::kImageWidth * sx,
                                 WidgetSizes::kImageHeight * sy, false);
        } else if (auto* t = dynamic_cast<TextLabel*>(c)) {
            v.kind = WidgetKind::Text;
            // One line centred on the position; the width is only a guide for clipping.
            const float h = static_cast<float>(t->fontSize) * 1.4f;
            v.rect = scaler.rect(p.x, p.y, CanvasScaler::kReferenceWidth / 2, h, false);
        } else {
            continue;
        }
        out.push_back(v);
    }
    return out;
}

std::string buttonCaption(const SceneObject& object, const std::string& caption) {
    if (!caption.empty()) return caption;
    const std::string& name = object.name;
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const char prev = i ? name[i - 1] : ' ';
        const bool wordStart = (upperAscii(c) && !upperAscii(prev) && prev != ' ') ||
                               (digit(c) && !digit(prev) && prev != ' ');
        if (i && wordStart) out += ' ';
        out += c;
    }
    return out;
}

}  // namespace rodovia
