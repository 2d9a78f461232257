#include "engine/ui/widget_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/fill_image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "engine/ui/text_metrics.h"

namespace rodovia {

namespace {

// Words of `height` pixels centred in `rect`.
void placeText(WidgetView& v, const TextMetrics& metrics, float height) {
    const float w = metrics.width(v.text, height, v.bold);
    v.textHeight = height;
    v.textRect = {v.rect.x + (v.rect.width - w) / 2, v.rect.y + (v.rect.height - height) / 2, w,
                  height};
}

}  // namespace

float readableTextPixels(float dpi) {
    const float d = dpi > 0 ? dpi : CanvasScaler::kDefaultDpi;
    return std::max(WidgetSizes::kMinTextPixels, WidgetSizes::kMinTextMillimetres * d / 25.4f);
}

std::vector<WidgetView> layoutWidgets(const World& world, const CanvasScaler& scaler) {
    return layoutWidgets(world, scaler, TextMetrics::forAssets(world.assetsDir()));
}

std::vector<WidgetView> layoutWidgets(const World& world, const CanvasScaler& scaler,
                                      const TextMetrics& metrics) {
    std::vector<WidgetView> out;
    const float readable = readableTextPixels(scaler.dpi());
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
            if (auto* b = dynamic_cast<Button*>(c.get())) {
                v.kind = WidgetKind::Button;
                v.rect = scaler.rect(p.x, p.y, WidgetSizes::kButtonWidth * sx,
                                     WidgetSizes::kButtonHeight * sy, true);
                v.text = b->shownCaption();
                v.bold = true;
                const float h = std::max(readable, WidgetSizes::kCaptionFontSize * scaler.scale());
                // The button grows about its centre to hold its caption.
                const float need =
                    metrics.width(v.text, h, true) + 2 * WidgetSizes::kCaptionMargin * h;
                if (need > v.rect.width) {
                    v.rect.x -= (need - v.rect.width) / 2;
                    v.rect.width = need;
                }
                if (h * 1.4f > v.rect.height) {
                    v.rect.y -= (h * 1.4f - v.rect.height) / 2;
                    v.rect.height = h * 1.4f;
                }
                placeText(v, metrics, h);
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
                v.text = t->text;
                // One line centred on the position, as wide as its words.
                const float fs = t->fontSize > 0 ? static_cast<float>(t->fontSize) : 14.0f;
                const float h = std::max(readable, fs * scaler.scale());
                const float w = metrics.width(v.text, h, false);
                const ScreenPoint at = scaler.point(p.x, p.y);
                v.rect = {at.x - w / 2, at.y - h * 0.7f, w, h * 1.4f};
                placeText(v, metrics, h);
            } else {
                continue;
            }
            out.push_back(std::move(v));
        }
    }
    return out;
}

}  // namespace rodovia
