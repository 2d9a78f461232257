#include "engine/ui/widget_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/fill_image.h"
#include "engine/ui/icon.h"
#include "engine/ui/map_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/widget_stack.h"

namespace rodovia {

namespace {

// Words of `height` pixels centred in `rect`.
void placeText(WidgetView& v, const TextMetrics& metrics, float height) {
    const float w = metrics.width(v.text, height, v.bold);
    v.textHeight = height;
    v.textRect = {v.rect.x + (v.rect.width - w) / 2, v.rect.y + (v.rect.height - height) / 2, w,
                  height};
}

void moveBy(WidgetView& v, float dx, float dy) {
    v.rect.x += dx;
    v.rect.y += dy;
    v.textRect.x += dx;
    v.textRect.y += dy;
}

// Lines up the widgets of one stack from its anchor (see WidgetStack).
void stack(const WidgetStack& s, const std::vector<WidgetView*>& items, const CanvasScaler& scaler,
           const GuiRect& safe) {
    const float k = scaler.scale();
    const float gap = s.spacing * k, margin = s.margin * k;
    const int anchor = static_cast<int>(s.anchor);
    const int column = anchor % 3, row = anchor / 3;  // 0 left/top, 1 centre, 2 right/bottom
    const float left = safe.x + margin + (column == 0 ? s.offsetX * k : 0);
    const float right = safe.x + safe.width - margin - (column == 2 ? s.offsetX * k : 0);
    const float top = safe.y + margin + (row == 0 ? s.offsetY * k : 0);
    const float bottom = safe.y + safe.height - margin - (row == 2 ? s.offsetY * k : 0);
    // Lines of widgets: a column is one line; a row wraps where it would leave the safe area.
    std::vector<std::vector<WidgetView*>> lines(1);
    float run = 0;
    for (WidgetView* v : items) {
        const float along = s.vertical ? v->rect.height : v->rect.width;
        if (!s.vertical && !lines.back().empty() && run + gap + along > right - left) {
            lines.emplace_back();
            run = 0;
        }
        run += (lines.back().empty() ? 0 : gap) + along;
        lines.back().push_back(v);
    }
    // Each line's length along the stack and thickness across it.
    std::vector<float> length(lines.size(), 0), thickness(lines.size(), 0);
    float across = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        for (const WidgetView* v : lines[i]) {
            length[i] += (length[i] > 0 ? gap : 0) + (s.vertical ? v->rect.height : v->rect.width);
            thickness[i] = std::max(thickness[i], s.vertical ? v->rect.width : v->rect.height);
        }
        across += (i ? gap : 0) + thickness[i];
    }
    // Where the block of lines begins across the stack.
    const float acrossStart = s.vertical ? (column == 0   ? left
                                            : column == 2 ? right - across
                                                          : (left + right - across) / 2)
                                         : (row == 0   ? top
                                            : row == 2 ? bottom - across
                                                       : (top + bottom - across) / 2);
    float lineAt = acrossStart;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int along = s.vertical ? row : column;
        const float lo = s.vertical ? top : left, hi = s.vertical ? bottom : right;
        float at = along == 0 ? lo : along == 2 ? hi - length[i] : (lo + hi - length[i]) / 2;
        for (WidgetView* v : lines[i]) {
            // Centred across its line.
            const float thick = s.vertical ? v->rect.width : v->rect.height;
            const float cross = lineAt + (thickness[i] - thick) / 2;
            if (s.vertical) {
                moveBy(*v, cross - v->rect.x, at - v->rect.y);
                at += v->rect.height + gap;
            } else {
                moveBy(*v, at - v->rect.x, cross - v->rect.y);
                at += v->rect.width + gap;
            }
        }
        lineAt += thickness[i] + gap;
    }
}

GuiRect bounds(const std::vector<WidgetView*>& items) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const WidgetView* v : items) {
        x0 = std::min(x0, v->rect.x);
        y0 = std::min(y0, v->rect.y);
        x1 = std::max(x1, v->rect.x + v->rect.width);
        y1 = std::max(y1, v->rect.y + v->rect.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// A stack that overlaps the one it keeps clear of moves aside along its edge; where that would
// leave the safe area, it is laid out again in the room beside the other, or else moves away
// from its edge past the other.
void keepClear(const WidgetStack& s, const std::vector<WidgetView*>& items,
               const std::vector<WidgetView*>& other, const CanvasScaler& scaler) {
    if (items.empty() || other.empty()) return;
    const GuiRect a = bounds(items), b = bounds(other);
    const bool overlap =
        a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    if (!overlap) return;
    const float gap = s.spacing * scaler.scale();
    const int column = static_cast<int>(s.anchor) % 3;
    const float dx = column == 0 ? b.x + b.width + gap - a.x : b.x - gap - (a.x + a.width);
    const GuiRect& safe = scaler.safeArea();
    if (a.x + dx >= safe.x && a.x + a.width + dx <= safe.x + safe.width) {
        for (WidgetView* v : items) moveBy(*v, dx, 0);
        return;
    }
    // No room beside it: laid out again in the part of the safe area beside the other (a row
    // wraps sooner there)...
    const bool otherRight = b.x + b.width / 2 > a.x + a.width / 2;
    GuiRect room = safe;
    if (otherRight) {
        room.width = b.x - gap - safe.x;
    } else {
        room.x = b.x + b.width + gap;
        room.width = safe.x + safe.width - room.x;
    }
    if (room.width > 0) {
        stack(s, items, scaler, room);
        const GuiRect c = bounds(items);
        if (c.x >= room.x - 0.5f && c.x + c.width <= room.x + room.width + 0.5f && c.y >= safe.y)
            return;
        stack(s, items, scaler, safe);
    }
    // ...or, failing that, above it from the bottom edge, below it from the top.
    const GuiRect now = bounds(items);
    const int row = static_cast<int>(s.anchor) / 3;
    const float dy = row == 0 ? b.y + b.height + gap - now.y : b.y - gap - (now.y + now.height);
    for (WidgetView* v : items) moveBy(*v, 0, dy);
}

using StackList = std::vector<std::pair<const WidgetStack*, std::vector<WidgetView*>>>;

const WidgetStack* outerStack(const WidgetStack* s) {
    const SceneObject* p = s->gameObject().parent();
    const WidgetStack* o = p ? p->getComponent<WidgetStack>() : nullptr;
    return o && o->enabled ? o : nullptr;
}

// Lays out every stack. A stack whose object is a child of another stack's is one block of
// that stack (a row of a panel's column): it is laid out first, then moved whole.
void layoutStacks(StackList& stacks, std::vector<WidgetView>& out, const CanvasScaler& scaler) {
    auto indexOf = [&](const WidgetStack* s) {
        for (size_t i = 0; i < stacks.size(); ++i)
            if (stacks[i].first == s) return i;
        return stacks.size();
    };
    for (size_t i = 0; i < stacks.size(); ++i) {  // grows with outer stacks holding no widget
        const WidgetStack* o = outerStack(stacks[i].first);
        if (o && indexOf(o) == stacks.size()) stacks.emplace_back(o, std::vector<WidgetView*>{});
    }
    const size_t n = stacks.size();
    std::vector<size_t> outer(n, n), depth(n, 0);
    for (size_t i = 0; i < n; ++i) {
        if (const WidgetStack* o = outerStack(stacks[i].first)) outer[i] = indexOf(o);
        for (size_t k = outer[i]; k < n && depth[i] < n; k = outer[k]) ++depth[i];
    }
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return depth[a] > depth[b]; });
    std::vector<std::vector<WidgetView*>> members(n);  // every widget within, inner ones too
    std::vector<WidgetView> blocks(n);
    auto rank = [&](const WidgetView* v) { return static_cast<size_t>(v - out.data()); };
    for (size_t i : order) {
        std::vector<WidgetView*> items = stacks[i].second;
        for (WidgetView* v : items) members[i].push_back(v);
        std::vector<size_t> inner;
        for (size_t k = 0; k < n; ++k)
            if (outer[k] == i && !members[k].empty()) inner.push_back(k);
        for (size_t k : inner) {
            items.push_back(&blocks[k]);
            members[i].insert(members[i].end(), members[k].begin(), members[k].end());
        }
        // In drawing order, a block by its first widget.
        auto first = [&](const WidgetView* v) {
            for (size_t k : inner)
                if (v == &blocks[k]) {
                    size_t r = out.size();
                    for (const WidgetView* m : members[k]) r = std::min(r, rank(m));
                    return r;
                }
            return rank(v);
        };
        std::stable_sort(items.begin(), items.end(), [&](const WidgetView* a, const WidgetView* b) {
            return first(a) < first(b);
        });
        std::vector<GuiRect> before;
        before.reserve(inner.size());
        for (size_t k : inner) before.push_back(blocks[k].rect);
        stack(*stacks[i].first, items, scaler, scaler.safeArea());
        for (size_t j = 0; j < inner.size(); ++j) {
            const GuiRect& now = blocks[inner[j]].rect;
            for (WidgetView* v : members[inner[j]])
                moveBy(*v, now.x - before[j].x, now.y - before[j].y);
        }
        if (outer[i] < n && !members[i].empty()) {
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (const WidgetView* v : members[i]) {
                x0 = std::min(x0, v->rect.x);
                y0 = std::min(y0, v->rect.y);
                x1 = std::max(x1, v->rect.x + v->rect.width);
                y1 = std::max(y1, v->rect.y + v->rect.height);
            }
            blocks[i].rect = {x0, y0, x1 - x0, y1 - y0};
        }
    }
}

}  // namespace

float sliderKnobRadius(const GuiRect& slider) {
    return std::min(slider.height * 0.3f, slider.width / 8);
}

float iconRoom(float textHeight) { return textHeight * 1.3f; }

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
        if (auto* b = dynamic_cast<Button*>(c)) {
            v.kind = WidgetKind::Button;
            v.rect = scaler.rect(p.x, p.y, WidgetSizes::kButtonWidth * sx,
                                 WidgetSizes::kButtonHeight * sy, true);
            v.text = b->shownCaption();
            v.bold = true;
            const float h = std::max(readable, WidgetSizes::kCaptionFontSize * scaler.scale());
            // The button grows about its centre to hold its caption.
            // An icon beside a caption takes a square of the caption's height before it.
            const float icon = b->icon.empty() || v.text.empty() ? 0 : iconRoom(h);
            const float need =
                metrics.width(v.text, h, true) + 2 * WidgetSizes::kCaptionMargin * h + icon;
            if (need > v.rect.width) {
                v.rect.x -= (need - v.rect.width) / 2;
                v.rect.width = need;
            }
            if (h * 1.4f > v.rect.height) {
                v.rect.y -= (h * 1.4f - v.rect.height) / 2;
                v.rect.height = h * 1.4f;
            }
            placeText(v, metrics, h);
            v.textRect.x += icon / 2;
        } else if (dynamic_cast<Slider*>(c)) {
            v.kind = WidgetKind::Slider;
            v.rect = scaler.rect(p.x, p.y, WidgetSizes::kSliderWidth * sx,
                                 WidgetSizes::kSliderHeight * sy, true);
        } else if (dynamic_cast<FillImage*>(c)) {
            v.kind = WidgetKind::Image;
            v.rect = scaler.rect(p.x, p.y, WidgetSizes::kImageWidth * sx,
                                 WidgetSizes::kImageHeight * sy, false);
        } else if (auto* icon = dynamic_cast<Icon*>(c)) {
            v.kind = WidgetKind::Icon;
            v.rect = scaler.rect(p.x, p.y, icon->size * sx, icon->size * sy, false);
        } else if (auto* m = dynamic_cast<MapView*>(c)) {
            v.kind = WidgetKind::Map;
            v.rect = scaler.rect(p.x, p.y, m->width * sx, m->height * sy, false);
            const float least = m->minWidthMillimetres * scaler.pixelsPerMillimetre();
            if (v.rect.width > 0 && v.rect.width < least) {
                const float grow = least / v.rect.width;
                v.rect = {v.rect.x - (least - v.rect.width) / 2,
                          v.rect.y - (v.rect.height * grow - v.rect.height) / 2, least,
                          v.rect.height * grow};
            }
            // The place names' height; the map draws them itself.
            v.textHeight =
                std::max(readable, WidgetSizes::kCaptionFontSize * 0.8f * scaler.scale());
        } else if (auto* t = dynamic_cast<TextLabel*>(c)) {
            v.kind = WidgetKind::Text;
            v.text = t->shownText();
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
    // The stacks, in the order their first widget is drawn.
    std::vector<std::pair<const WidgetStack*, std::vector<WidgetView*>>> stacks;
    for (WidgetView& v : out) {
        const SceneObject* parent = v.object->parent();
        const WidgetStack* s = parent ? parent->getComponent<WidgetStack>() : nullptr;
        if (!s || !s->enabled) continue;
        auto it =
            std::find_if(stacks.begin(), stacks.end(), [&](const auto& e) { return e.first == s; });
        if (it == stacks.end()) {
            stacks.emplace_back(s, std::vector<WidgetView*>{});
            it = std::prev(stacks.end());
        }
        it->second.push_back(&v);
    }
    layoutStacks(stacks, out, scaler);
    for (const auto& [s, items] : stacks) {
        const SceneObject* clear = s->clearOf.get();
        if (!clear) continue;
        for (const auto& [o, others] : stacks)
            if (&o->gameObject() == clear) keepClear(*s, items, others, scaler);
    }
    // The last modal panel on the screen goes over everything else, which it covers: its
    // widgets (and those of panels inside it) are drawn last, over its backdrop.
    for (auto it = stacks.rbegin(); it != stacks.rend(); ++it) {
        if (!it->first->modal) continue;
        const SceneObject* panel = &it->first->gameObject();
        auto within = [panel](const WidgetView& v) {
            for (const SceneObject* o = v.object; o; o = o->parent())
                if (o == panel) return true;
            return false;
        };
        auto firstOfPanel = std::stable_partition(out.begin(), out.end(),
                                                  [&](const WidgetView& v) { return !within(v); });
        for (auto v = out.begin(); v != firstOfPanel; ++v) v->covered = true;
        if (firstOfPanel != out.end()) firstOfPanel->backdrop = &it->first->backdrop;
        break;
    }
    return out;
}

}  // namespace rodovia
