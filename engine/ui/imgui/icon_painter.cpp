// The interface's own pictures, drawn as shapes so they stay sharp at every screen size.
#include <imgui.h>

#include <algorithm>

#include "engine/ui/icon.h"
#include "engine/ui/imgui/widget_painter.h"

namespace rodovia {

namespace {

// A fuel pump: the body with its window, the hose and the nozzle.
void fuelPump(ImDrawList& list, ImVec2 o, float s, ImU32 c) {
    const float line = std::max(1.5f, s * 0.08f);
    list.AddRectFilled(ImVec2(o.x + s * 0.12f, o.y + s * 0.10f),
                       ImVec2(o.x + s * 0.62f, o.y + s * 0.92f), c, s * 0.06f);
    list.AddRectFilled(ImVec2(o.x + s * 0.20f, o.y + s * 0.20f),
                       ImVec2(o.x + s * 0.54f, o.y + s * 0.42f), IM_COL32(20, 24, 30, 230));
    list.AddLine(ImVec2(o.x + s * 0.62f, o.y + s * 0.30f), ImVec2(o.x + s * 0.80f, o.y + s * 0.42f),
                 c, line);
    list.AddLine(ImVec2(o.x + s * 0.80f, o.y + s * 0.42f), ImVec2(o.x + s * 0.80f, o.y + s * 0.78f),
                 c, line);
    list.AddLine(ImVec2(o.x + s * 0.80f, o.y + s * 0.78f), ImVec2(o.x + s * 0.68f, o.y + s * 0.78f),
                 c, line);
    list.AddLine(ImVec2(o.x + s * 0.04f, o.y + s * 0.92f), ImVec2(o.x + s * 0.70f, o.y + s * 0.92f),
                 c, line);
}

}  // namespace

void WidgetPainter::icon(const WidgetView& v) {
    const auto& i = *static_cast<const Icon*>(v.widget);
    const GuiRect& r = v.rect;
    const float s = std::min(r.width, r.height);
    const ImVec2 o(r.x + (r.width - s) / 2, r.y + (r.height - s) / 2);
    const ImU32 c =
        ImGui::ColorConvertFloat4ToU32(ImVec4(i.color.r, i.color.g, i.color.b, i.color.a));
    // A dark disc under every picture keeps it readable over the sky and the road alike.
    list_.AddCircleFilled(ImVec2(o.x + s / 2, o.y + s / 2), s * 0.56f, IM_COL32(10, 14, 20, 170));
    if (i.icon == "fuel") {
        fuelPump(list_, ImVec2(o.x + s * 0.1f, o.y + s * 0.05f), s * 0.85f, c);
    } else {
        list_.AddCircle(ImVec2(o.x + s / 2, o.y + s / 2), s * 0.35f, c, 0,
                        std::max(1.5f, s * 0.08f));
    }
}

}  // namespace rodovia
