// The map widget's drawing: ground, roads, route, places, the player's arrow, the next turn.
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/imgui/gui_font.h"
#include "engine/ui/imgui/widget_painter.h"
#include "engine/ui/map_view.h"

namespace rodovia {

namespace {

ImU32 colour(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
               std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

// World metres on the ground to the view's pixels, north up, centred on the marker.
struct Projection {
    ImVec2 centre;
    Vector3 marker;
    float k = 1;                 // pixels per metre
    float halfW = 0, halfH = 0;  // the view's half extent in metres
    [[nodiscard]] ImVec2 at(const Vector3& p) const {
        return {centre.x + (p.x - marker.x) * k, centre.y - (p.z - marker.z) * k};
    }
    // Whether the segment's box touches the view (a cheap test before drawing it).
    [[nodiscard]] bool touches(const Vector3& a, const Vector3& b) const {
        const float x0 = std::min(a.x, b.x) - marker.x, x1 = std::max(a.x, b.x) - marker.x;
        const float z0 = std::min(a.z, b.z) - marker.z, z1 = std::max(a.z, b.z) - marker.z;
        return x1 >= -halfW && x0 <= halfW && z1 >= -halfH && z0 <= halfH;
    }
};

// A bent arrow (up, then to the side) in a dark disc: the next turn.
void turnArrow(ImDrawList& list, ImVec2 c, float radius, int side, ImU32 color) {
    list.AddCircleFilled(c, radius, IM_COL32(10, 14, 20, 230));
    list.AddCircle(c, radius, IM_COL32(255, 255, 255, 120), 0, std::max(1.0f, radius * 0.06f));
    const float s = radius * 0.5f, w = std::max(2.0f, radius * 0.16f);
    const float dir = side < 0 ? -1.0f : 1.0f;
    const ImVec2 foot(c.x - dir * s * 0.5f, c.y + s), knee(c.x - dir * s * 0.5f, c.y - s * 0.2f);
    const ImVec2 tip(c.x + dir * s, c.y - s * 0.2f);
    list.AddLine(foot, knee, color, w);
    list.AddLine(knee, ImVec2(tip.x - dir * s * 0.35f, tip.y), color, w);
    list.AddTriangleFilled(tip, ImVec2(tip.x - dir * s * 0.55f, tip.y - s * 0.45f),
                           ImVec2(tip.x - dir * s * 0.55f, tip.y + s * 0.45f), color);
}

}  // namespace

void WidgetPainter::map(const WidgetView& v) {
    const auto& m = *static_cast<const MapView*>(v.widget);
    const GuiRect& r = v.rect;
    if (r.width <= 0 || r.height <= 0 || m.span <= 0) return;
    const ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
    const float rounding = std::min(r.width, r.height) * 0.14f;
    list_.AddRectFilled(a, b, colour(m.ground), rounding);

    Projection p;
    p.centre = ImVec2(r.x + r.width / 2, r.y + r.height / 2);
    p.marker = m.marker;
    p.k = r.width / m.span;
    p.halfW = r.width / 2 / p.k;
    p.halfH = r.height / 2 / p.k;
    // Inset by 0.3 of the rounding: nothing drawn inside pokes past the rounded corners.
    const float inset = rounding * 0.3f;
    list_.PushClipRect(ImVec2(a.x + inset, a.y + inset), ImVec2(b.x - inset, b.y - inset), true);

    const float roadWidth = std::max(2.0f, 2.5f * scale_);
    const ImU32 road = colour(m.road);
    // Hundreds of short lines: drawn without their smoothed edges, a third of the vertices.
    const ImDrawListFlags flags = list_.Flags;
    list_.Flags &= ~ImDrawListFlags_AntiAliasedLines;
    for (size_t i = 0; i + 1 < m.roads.size(); i += 2) {
        if (!p.touches(m.roads[i], m.roads[i + 1])) continue;
        list_.AddLine(p.at(m.roads[i]), p.at(m.roads[i + 1]), road, roadWidth);
    }
    list_.Flags = flags;
    if (m.route.size() >= 2) {
        // Through the draw list's own path: no buffer of our own each frame.
        for (const Vector3& q : m.route) list_.PathLineTo(p.at(q));
        list_.PathStroke(colour(m.routeColor), 0, std::max(3.0f, 5.0f * scale_));
        const ImVec2 end = p.at(m.route.back());
        list_.AddCircleFilled(end, std::max(4.0f, 7.0f * scale_), colour(m.routeColor));
        list_.AddCircle(end, std::max(4.0f, 7.0f * scale_), IM_COL32_WHITE, 0,
                        std::max(1.0f, 1.5f * scale_));
    }
    // Towns first; a name that would overlap one already drawn is left out.
    std::array<ImVec4, 24> taken{};
    size_t takenCount = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (const MapPlace& place : m.places) {
            if (place.town != (pass == 0)) continue;
            const ImVec2 at = p.at(place.position);
            if (std::abs(at.x - p.centre.x) > r.width || std::abs(at.y - p.centre.y) > r.height)
                continue;
            const float size = v.textHeight * (place.town ? 1.15f : 0.9f);
            ImFont* font = font_.face(size, place.town);
            const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, place.name.c_str());
            const ImVec2 text(std::round(at.x - extent.x / 2),
                              std::round(at.y - extent.y - size * 0.3f));
            const ImVec4 box(text.x, text.y, text.x + extent.x, text.y + extent.y);
            if (!place.town) list_.AddCircleFilled(at, size * 0.25f, IM_COL32(255, 200, 40, 255));
            const bool overlaps = std::any_of(
                taken.begin(), taken.begin() + static_cast<long>(takenCount), [&](const ImVec4& t) {
                    return box.x < t.z && t.x < box.z && box.y < t.w && t.y < box.w;
                });
            if (overlaps || takenCount == taken.size()) continue;
            taken[takenCount++] = box;
            list_.AddText(font, size, ImVec2(text.x + 1, text.y + 1), IM_COL32(0, 0, 0, 200),
                          place.name.c_str());
            list_.AddText(font, size, text,
                          place.town ? IM_COL32(255, 255, 255, 235) : IM_COL32(255, 215, 120, 235),
                          place.name.c_str());
        }
    }
    // The player: an arrow along the heading (a yaw turns +z, up on the map, clockwise).
    const float yaw = m.heading * 3.14159265f / 180.0f;
    const ImVec2 f(std::sin(yaw), -std::cos(yaw)), side(-f.y, f.x);
    const float s = std::max(8.0f, 13.0f * scale_);
    const ImVec2 c = p.centre;
    const ImVec2 tip(c.x + f.x * s, c.y + f.y * s);
    const ImVec2 left(c.x - f.x * s * 0.7f - side.x * s * 0.7f,
                      c.y - f.y * s * 0.7f - side.y * s * 0.7f);
    const ImVec2 right(c.x - f.x * s * 0.7f + side.x * s * 0.7f,
                       c.y - f.y * s * 0.7f + side.y * s * 0.7f);
    const ImVec2 notch(c.x - f.x * s * 0.3f, c.y - f.y * s * 0.3f);
    list_.AddTriangleFilled(tip, right, notch, IM_COL32(255, 214, 0, 255));
    list_.AddTriangleFilled(tip, notch, left, IM_COL32(255, 214, 0, 255));
    list_.AddLine(tip, left, IM_COL32(0, 0, 0, 220), std::max(1.0f, 1.5f * scale_));
    list_.AddLine(tip, right, IM_COL32(0, 0, 0, 220), std::max(1.0f, 1.5f * scale_));
    list_.PopClipRect();

    if (m.turn != 0) {
        const float radius = std::min(r.width, r.height) * 0.14f;
        turnArrow(list_, ImVec2(a.x + inset + radius * 1.1f, a.y + inset + radius * 1.1f), radius,
                  m.turn, colour(m.routeColor));
    }
    list_.AddRect(a, b, IM_COL32(255, 255, 255, 150), rounding, 0, std::max(1.5f, 2.0f * scale_));
}

}  // namespace rodovia
