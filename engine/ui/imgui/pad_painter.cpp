// The touch pads as pictures: steering arrows or a wheel, a brake and a gas pedal.
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/ui/imgui/widget_painter.h"

namespace rodovia {

namespace {

// One near-black ink is shared by the arrows, the pedal plates and the wheel, so the symbols
// match.
constexpr ImU32 kInk = IM_COL32(20, 24, 30, 235);

// The tip lies s from the centre on the side dir points to, the base 0.7 s on the other. On a 100
// by 100 pad with dir -1, the tip is 28 px left of the centre and the base 19.6 px right of it.
void arrow(ImDrawList& list, const GuiRect& r, float dir) {
    const ImVec2 c(r.x + r.width / 2, r.y + r.height / 2);
    const float s = std::min(r.width, r.height) * 0.28f;
    list.AddTriangleFilled(ImVec2(c.x + dir * s, c.y), ImVec2(c.x - dir * s * 0.7f, c.y - s),
                           ImVec2(c.x - dir * s * 0.7f, c.y + s), kInk);
}

// A pedal: a ribbed plate, wide for the brake, tall for the gas.
void pedal(ImDrawList& list, const GuiRect& r, bool gas) {
    // On a 100 by 100 pad the gas plate is 42 by 62 and the brake plate 60 by 42.
    const float w = r.width * (gas ? 0.42f : 0.6f), h = r.height * (gas ? 0.62f : 0.42f);
    const ImVec2 a(r.x + (r.width - w) / 2, r.y + (r.height - h) / 2);
    const ImVec2 b(a.x + w, a.y + h);
    list.AddRectFilled(a, b, kInk, w * 0.18f);
    const int ribs = gas ? 5 : 3;
    for (int i = 1; i <= ribs; ++i) {
        // Dividing by ribs + 1 keeps the ribs off the plate's edges: the brake's three lie at 1/4,
        // 1/2 and 3/4 of its height.
        const float y = a.y + h * static_cast<float>(i) / static_cast<float>(ribs + 1);
        list.AddLine(ImVec2(a.x + w * 0.2f, y), ImVec2(b.x - w * 0.2f, y),
                     IM_COL32(255, 255, 255, 150), std::max(1.0f, h * 0.03f));
    }
}

// The wheel over both steering halves, turned towards the half a finger holds.
void wheel(ImDrawList& list, const GuiRect& left, const GuiRect& right, bool heldLeft,
           bool heldRight) {
    // Top and height come from the left pad alone, so this box fits only while both pads share a
    // row with the left one first.
    const GuiRect r{left.x, left.y, right.x + right.width - left.x, left.height};
    const ImVec2 c(r.x + r.width / 2, r.y + r.height / 2);
    const float radius = std::min(r.width, r.height) * 0.46f;
    // Holding both halves cancels out, like holding neither. Screen y grows downwards, so the
    // positive angle, 0.5 radians or about 29 degrees, turns clockwise.
    const float turn = heldLeft == heldRight ? 0.0f : (heldLeft ? -0.5f : 0.5f);
    list.AddCircleFilled(c, radius, IM_COL32(255, 255, 255, heldLeft || heldRight ? 150 : 90), 48);
    list.AddCircle(c, radius * 0.86f, kInk, 48, radius * 0.16f);
    list.AddCircleFilled(c, radius * 0.2f, kInk, 24);
    // Straight up, 30 degrees below the right and 30 below the left: three spokes 120 degrees
    // apart.
    for (const float spoke : {-1.5708f, 0.5236f, 2.618f}) {
        const float a = spoke + turn;
        list.AddLine(c,
                     ImVec2(c.x + std::cos(a) * radius * 0.8f, c.y + std::sin(a) * radius * 0.8f),
                     kInk, radius * 0.12f);
    }
    // The top mark shows how far it turned.
    const float top = -1.5708f + turn;
    list.AddCircleFilled(
        ImVec2(c.x + std::cos(top) * radius * 0.86f, c.y + std::sin(top) * radius * 0.86f),
        radius * 0.1f, IM_COL32(255, 190, 40, 255));
}

}  // namespace

void WidgetPainter::touchPads(const TouchControls& pads) {
    if (!pads.shown()) return;
    const auto all = pads.pads();
    const bool wheelLayout = pads.layoutKind() == TouchControls::Layout::Wheel;
    for (const auto& p : all) {
        const GuiRect& r = p.rect;
        const std::string_view label = p.label;
        // A pad with this label gets neither plate nor symbol.
        if (label == "wheel") continue;
        const ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
        const float rounding = std::min(r.width, r.height) * 0.25f;
        list_.AddRectFilled(a, b, p.held ? WidgetColors::kPadHeld : WidgetColors::kPad, rounding);
        list_.AddRect(a, b, IM_COL32(255, 255, 255, 200), rounding, 0, std::max(1.5f, scale_ * 2));
        if (label == "left" || label == "right") arrow(list_, r, label == "left" ? -1.0f : 1.0f);
        if (label == "brake" || label == "gas") pedal(list_, r, label == "gas");
    }
    // Drawn after the loop because the draw list paints in the order of its calls, so the wheel
    // lies over the plates.
    if (wheelLayout) {
        const auto& l = all[TouchControls::Left];
        const auto& r = all[TouchControls::Right];
        wheel(list_, l.rect, r.rect, l.held, r.held);
    }
}

}  // namespace rodovia
