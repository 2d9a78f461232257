/*
 * Turns laid-out widgets and immediate-mode labels into ImGui draw commands. The widget pass walks
 * the views in order and picks a painting method by each view's kind. The button, slider, image
 * and text painters take place and words from the view, and state such as colour or value from the
 * component behind it, which they only read. Captions, text labels and immediate labels all end in
 * one helper that measures, anchors and draws a string. ImGui paints in call order, so the
 * sequence of calls decides what covers what.
 */
#include "engine/ui/imgui/widget_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/fill_image.h"
#include "engine/ui/gui.h"
#include "engine/ui/imgui/gui_font.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"

namespace rodovia {

namespace {

constexpr float kPi = 3.14159265f;

ImU32 rgba(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
               std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

// A halo that keeps text readable over any part of the 3D scene.
ImU32 haloFor(const Color& c) {
    // Green weighs most and blue least, as the eye sees them. Pure red scores 0.21 and gets a
    // light halo, pure green 0.72 and gets a dark one.
    const float luminance = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    return luminance < 0.5f ? IM_COL32(255, 255, 255, 150) : IM_COL32(0, 0, 0, 160);
}

// Text placed in `rect` by the anchor (column: 0 left, 1 centre, 2 right; row likewise).
void placeText(ImDrawList& list, ImFont* font, float size, const GuiRect& rect, int column, int row,
               ImU32 color, ImU32 halo, const std::string& text, bool clip) {
    if (text.empty() || size <= 0) return;
    // The huge width limit and the wrap width of 0 keep long text from being wrapped.
    const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, text.c_str());
    float x = rect.x, y = rect.y;
    // Text wider than the rectangle gives a negative offset and sticks out evenly: 120 px of text
    // in a 100 px box starts 10 px left of it.
    if (column == 1) x += (rect.width - extent.x) / 2;
    if (column == 2) x += rect.width - extent.x;
    if (row == 1) y += (rect.height - extent.y) / 2;
    if (row == 2) y += rect.height - extent.y;
    ImVec4 clipRect(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
    const ImVec4* c = clip ? &clipRect : nullptr;
    // A halo colour of 0 means no halo.
    if (halo) {
        // The shadow moves with the text size, 2 px at size 36, and never less than one pixel.
        const float o = std::max(1.0f, size / 18);
        list.AddText(font, size, ImVec2(std::round(x + o), std::round(y + o)), halo, text.c_str(),
                     nullptr, 0, c);
    }
    // Drawn after the halo so the letters lie on top, and rounded to whole pixels so they stay
    // sharp.
    list.AddText(font, size, ImVec2(std::round(x), std::round(y)), color, text.c_str(), nullptr, 0,
                 c);
}

}  // namespace

// The order of the vector is the painting order: a later widget covers an earlier one. A view's
// kind must match the real type of its component, since the painters cast without checking.
void WidgetPainter::widgets(const std::vector<WidgetView>& widgets, const Component* pressed) {
    for (const WidgetView& v : widgets) {
        // The backdrop fills the whole display just before its own widget, so it covers what was
        // painted earlier and leaves this widget and later ones on top.
        if (v.backdrop) {
            const ImVec2 size = ImGui::GetIO().DisplaySize;
            list_.AddRectFilled(ImVec2(0, 0), size, rgba(*v.backdrop));
        }
        switch (v.kind) {
            case WidgetKind::Button:
                button(v, v.widget == pressed);
                break;
            case WidgetKind::Slider:
                slider(v);
                break;
            case WidgetKind::Image:
                image(v);
                break;
            case WidgetKind::Text:
                text(v);
                break;
            case WidgetKind::Map:
                map(v);
                break;
            case WidgetKind::Icon:
                icon(v);
                break;
        }
    }
}

void WidgetPainter::button(const WidgetView& v, bool pressed) {
    const auto& b = *static_cast<const Button*>(v.widget);
    const GuiRect& r = v.rect;
    // The first match wins: a disabled button looks disabled even while pressed or selected, and a
    // press shows over a selection.
    const ImU32 face = !b.interactable ? WidgetColors::kButtonDisabled
                       : pressed       ? WidgetColors::kButtonPressed
                       : b.selected    ? WidgetColors::kButtonSelected
                                       : WidgetColors::kButton;
    const float rounding = r.height * 0.2f;
    list_.AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), face, rounding);
    // The current choice carries a bright rim, so it reads without colour too.
    const float rim = std::max(1.0f, scale_) * (b.selected ? 3.0f : 1.0f);
    list_.AddRect(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height),
                  b.selected ? IM_COL32(255, 255, 255, 255) : IM_COL32(255, 255, 255, 90), rounding,
                  0, rim);
    GuiRect words = r;
    if (!b.icon.empty()) {
        if (v.text.empty()) {
            // Without a caption the icon gets the whole button.
            icon(b.icon, r, WidgetColors::kCaption);
        } else {
            // The icon sits in a square before the caption (see iconRoom).
            const float side = iconRoom(v.textHeight);
            // The free space left of the icon and caption as a pair. With the button at 100, the
            // text at 150 and a side of 30, lead is 20, so the icon runs from 120 to 150 and ends
            // where the caption starts.
            const float lead = v.textRect.x - r.x - side;
            icon(b.icon, {r.x + lead, r.y, side, r.height}, WidgetColors::kCaption);
            // Taking the icon's width off the left moves the caption's centre right by half of it.
            // If that button is 200 wide, the words are centred in 130 to 300, so a 130 px caption
            // starts at 150, as the layout placed it.
            words = {r.x + side, r.y, r.width - side, r.height};
        }
    }
    // The layout sized the button to hold its caption at a readable height.
    placeText(list_, font_.face(v.textHeight, true), v.textHeight, words, 1, 1,
              WidgetColors::kCaption, 0, v.text, true);
}

void WidgetPainter::slider(const WidgetView& v) {
    const auto& s = *static_cast<const Slider*>(v.widget);
    const float span = s.maxValue() - s.minValue();
    // An empty range would divide by zero, so the knob rests at the left. A reversed range still
    // works: from 10 to 0, the value 7.5 gives -2.5 / -10, a quarter of the way.
    const float t = span != 0 ? std::clamp((s.value() - s.minValue()) / span, 0.0f, 1.0f) : 0;
    const float knob = sliderKnobRadius(v.rect);
    // The track runs between the knob's farthest centres, so the knob stays on the slider.
    const GuiRect r = {v.rect.x + knob, v.rect.y, v.rect.width - 2 * knob, v.rect.height};
    const float trackH = std::clamp(knob * 0.7f, 4.0f, knob * 2);
    const float cy = r.y + r.height / 2;
    const ImVec2 a(r.x, cy - trackH / 2), b(r.x + r.width, cy + trackH / 2);
    list_.AddRectFilled(a, b, WidgetColors::kSliderTrack, trackH / 2);
    // ImGui 1.86 divides by zero on corners rounder than a thin fill allows: round only a
    // fill at least as wide as the track is high.
    const float fill = r.width * t;
    if (fill > 0) {
        list_.AddRectFilled(a, ImVec2(r.x + fill, b.y), WidgetColors::kSliderFill,
                            fill >= trackH ? trackH / 2 : 0.0f);
    }
    // The knob is centred on the end of the fill and drawn after it, which hides the fill's edge.
    list_.AddCircleFilled(ImVec2(r.x + r.width * t, cy), knob, WidgetColors::kSliderKnob);
    list_.AddCircle(ImVec2(r.x + r.width * t, cy), knob, IM_COL32(0, 0, 0, 120), 0, 1.5f);
}

void WidgetPainter::image(const WidgetView& v) {
    const auto& img = *static_cast<const FillImage*>(v.widget);
    const GuiRect& r = v.rect;
    const ImU32 color = rgba(img.color);
    // An image with an icon shows it whole; the fill settings play no part.
    if (!img.icon.empty()) {
        icon(img.icon, r, color);
        return;
    }
    const ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
    // Every image is drawn filled: the scene files cannot name the image type (their "type"
    // key names the component), and a fill amount of 1 is the whole image anyway.
    Color dim = img.color;
    // A fainter copy covers the full rectangle first, so the part not yet filled stays visible
    // behind the fill.
    dim.a *= 0.3f;
    list_.AddRectFilled(a, b, rgba(dim));
    const float f = img.fillAmount();
    switch (img.fillMethod) {
        case FillMethod::Horizontal:
            // Origin 0 grows from the left edge, other values from the right: 200 px wide at 0.25
            // paints 50 px.
            if (img.fillOrigin == 0)
                list_.AddRectFilled(a, ImVec2(r.x + r.width * f, b.y), color);
            else
                list_.AddRectFilled(ImVec2(b.x - r.width * f, a.y), b, color);
            break;
        case FillMethod::Vertical:
            // Origin 0 grows upwards from the bottom edge, which has the larger y on screen.
            if (img.fillOrigin == 0)
                list_.AddRectFilled(ImVec2(a.x, b.y - r.height * f), b, color);
            else
                list_.AddRectFilled(a, ImVec2(b.x, r.y + r.height * f), color);
            break;
        default: {
            // Radial fills sweep clockwise from the top, as a dial does.
            const float turn = img.fillMethod == FillMethod::Radial90    ? 0.25f
                               : img.fillMethod == FillMethod::Radial180 ? 0.5f
                                                                         : 1.0f;
            // An empty slice has no area, so only the faint background remains.
            if (f <= 0) break;
            const ImVec2 c(r.x + r.width / 2, r.y + r.height / 2);
            const float radius = std::min(r.width, r.height) / 2;
            const float start = -kPi / 2;
            list_.PathLineTo(c);
            // The centre and the arc together outline a pie slice. Angles grow clockwise on screen
            // from the top; a Radial180 fill at 0.5 sweeps 0.5 * 0.5 of a circle, 90 degrees.
            list_.PathArcTo(c, radius, start, start + 2 * kPi * turn * f, 48);
            list_.PathFillConvex(color);
        }
    }
}

void WidgetPainter::text(const WidgetView& v) {
    const auto& t = *static_cast<const TextLabel*>(v.widget);
    // Unlike button captions, this text is not clipped to its rectangle and carries a halo, since
    // it has no face behind it.
    placeText(list_, font_.face(v.textHeight, false), v.textHeight, v.rect, 1, 1, rgba(t.color),
              haloFor(t.color), v.text, false);
}

void WidgetPainter::labels(const Gui& gui) {
    for (size_t i = 0; i < gui.drawnCount(); ++i) {
        const GuiLabel& l = gui.drawnAt(i);
        const float size = l.style.fontSize > 0 ? static_cast<float>(l.style.fontSize) : 14.0f;
        // The alignment counts row by row from the top left, three to a row: 5 gives column 2 and
        // row 1, the middle right.
        const int anchor = static_cast<int>(l.style.alignment);
        placeText(list_, font_.face(size, false), size, l.rect, anchor % 3, anchor / 3,
                  rgba(l.style.textColor), 0, l.text, true);
    }
}

}  // namespace rodovia
