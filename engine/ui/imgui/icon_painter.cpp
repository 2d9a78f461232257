// The interface's own pictures, drawn as shapes so they stay sharp at every screen size.
#include <imgui.h>

#include <algorithm>

#include "engine/ui/icon.h"
#include "engine/ui/imgui/widget_painter.h"

namespace rodovia {

namespace {

constexpr float kPi = 3.14159265f;

// A fuel pump: the body with its window, the hose and the nozzle.
void fuelPump(ImDrawList& list, ImVec2 o, float s, ImU32 c) {
    // Positions are fractions of the side `s` from the top-left corner `o`, so the pump scales as
    // a whole. The stroke alone has a floor: at s = 10 it is 1.5 pixels, not 0.8.
    const float line = std::max(1.5f, s * 0.08f);
    list.AddRectFilled(ImVec2(o.x + s * 0.12f, o.y + s * 0.10f),
                       ImVec2(o.x + s * 0.62f, o.y + s * 0.92f), c, s * 0.06f);
    // Painted after the body because the list draws in order; its dark colour is fixed, whatever
    // `c` is.
    list.AddRectFilled(ImVec2(o.x + s * 0.20f, o.y + s * 0.20f),
                       ImVec2(o.x + s * 0.54f, o.y + s * 0.42f), IM_COL32(20, 24, 30, 230));
    // Three joined strokes: out from the body's right edge, down, then back towards the body, each
    // starting where the last one ended.
    list.AddLine(ImVec2(o.x + s * 0.62f, o.y + s * 0.30f), ImVec2(o.x + s * 0.80f, o.y + s * 0.42f),
                 c, line);
    list.AddLine(ImVec2(o.x + s * 0.80f, o.y + s * 0.42f), ImVec2(o.x + s * 0.80f, o.y + s * 0.78f),
                 c, line);
    list.AddLine(ImVec2(o.x + s * 0.80f, o.y + s * 0.78f), ImVec2(o.x + s * 0.68f, o.y + s * 0.78f),
                 c, line);
    // The base runs past the body on both sides, from 0.04 to 0.70 against 0.12 to 0.62.
    list.AddLine(ImVec2(o.x + s * 0.04f, o.y + s * 0.92f), ImVec2(o.x + s * 0.70f, o.y + s * 0.92f),
                 c, line);
}

}  // namespace

// Draws the backing disc, then leaves the shape to the overload below, which draws no disc of its
// own. The cast is unchecked: the view's widget must be an Icon.
void WidgetPainter::icon(const WidgetView& v) {
    const auto& i = *static_cast<const Icon*>(v.widget);
    const GuiRect& r = v.rect;
    // The largest square centred in the rectangle: 100 x 60 gives s = 60, starting 20 pixels in
    // from the left.
    const float s = std::min(r.width, r.height);
    const ImVec2 o(r.x + (r.width - s) / 2, r.y + (r.height - s) / 2);
    const ImU32 c =
        ImGui::ColorConvertFloat4ToU32(ImVec4(i.color.r, i.color.g, i.color.b, i.color.a));
    // A dark disc under every picture keeps it readable over the sky and the road alike.
    list_.AddCircleFilled(ImVec2(o.x + s / 2, o.y + s / 2), s * 0.56f, IM_COL32(10, 14, 20, 170));
    // Passes the whole rectangle, not the square, since the overload finds the centre and the
    // shorter side itself.
    icon(i.icon, r, c);
}

// Shapes are laid out in multiples of `h`, half the drawn side, about the centre `c`. A rectangle
// of 100 x 60 gives side 48, h 24 and a stroke of 6.72 pixels, which never falls below 2.
void WidgetPainter::icon(const std::string& name, const GuiRect& r, unsigned color) {
    const float side = std::min(r.width, r.height) * 0.8f;
    const ImVec2 c(r.x + r.width / 2, r.y + r.height / 2);
    const float h = side / 2, thick = std::max(2.0f, side * 0.14f);
    if (name == "previous" || name == "next") {
        // A chevron pointing the way the button steps.
        const float dir = name == "next" ? 1.0f : -1.0f;
        // `dir` mirrors the x offsets only. With h = 24, "next" has its open ends 8.4 pixels left
        // of the centre and its point 10.8 right of it.
        const ImVec2 pts[] = {ImVec2(c.x - dir * h * 0.35f, c.y - h * 0.8f),
                              ImVec2(c.x + dir * h * 0.45f, c.y),
                              ImVec2(c.x - dir * h * 0.35f, c.y + h * 0.8f)};
        list_.AddPolyline(pts, 3, color, 0, thick);
    } else if (name == "play") {
        // A video's play mark.
        list_.AddTriangleFilled(ImVec2(c.x - h * 0.5f, c.y - h * 0.7f), ImVec2(c.x + h * 0.7f, c.y),
                                ImVec2(c.x - h * 0.5f, c.y + h * 0.7f), color);
    } else if (name == "fuel") {
        // fuelPump() measures from a top-left corner, hence the step back by half the side.
        fuelPump(list_, ImVec2(c.x - h, c.y - h), side, color);
    } else if (name == "lock") {
        // A padlock: a shackle over a body with a keyhole.
        const ImVec2 a(c.x - h * 0.75f, c.y - h * 0.1f), b(c.x + h * 0.75f, c.y + h);
        // With y down, angles grow clockwise, so pi to 2 pi is the upper half circle. Its centre
        // lies on the body's top edge, so the shackle's ends meet the body.
        list_.PathArcTo(ImVec2(c.x, c.y - h * 0.1f), h * 0.45f, kPi, 2 * kPi, 16);
        // Stroking also empties the list's path, so the next shape that uses it starts afresh.
        list_.PathStroke(color, 0, thick);
        list_.AddRectFilled(a, b, color, h * 0.15f);
        const ImU32 hole = IM_COL32(40, 40, 40, 255);
        // The circle's centre and the slot's top share one height, which joins them into a single
        // keyhole.
        list_.AddCircleFilled(ImVec2(c.x, c.y + h * 0.35f), h * 0.14f, hole);
        list_.AddRectFilled(ImVec2(c.x - h * 0.06f, c.y + h * 0.35f),
                            ImVec2(c.x + h * 0.06f, c.y + h * 0.75f), hole);
    } else if (name == "camera") {
        // A camera body with its lens and viewfinder.
        list_.AddRectFilled(ImVec2(c.x - h, c.y - h * 0.55f), ImVec2(c.x + h, c.y + h * 0.75f),
                            color, h * 0.15f);
        // Reaches down to 0.5 h above the centre, just past the body's top at 0.55 h, so no gap
        // shows between them.
        list_.AddRectFilled(ImVec2(c.x - h * 0.35f, c.y - h * 0.85f),
                            ImVec2(c.x + h * 0.35f, c.y - h * 0.5f), color);
        // The dark lens has to come after the body and before the ring, which is drawn inside it
        // in the icon's colour.
        list_.AddCircleFilled(ImVec2(c.x, c.y + h * 0.1f), h * 0.42f, IM_COL32(20, 24, 30, 255));
        list_.AddCircle(ImVec2(c.x, c.y + h * 0.1f), h * 0.25f, color, 0, thick * 0.4f);
    } else if (name == "horn" || name == "hornOff") {
        // A trumpet's bell and its sound waves (struck through when it stops).
        list_.AddTriangleFilled(ImVec2(c.x - h * 0.9f, c.y), ImVec2(c.x + h * 0.1f, c.y - h * 0.7f),
                                ImVec2(c.x + h * 0.1f, c.y + h * 0.7f), color);
        // Covers the triangle's thin left tip, giving the horn a blunt mouthpiece.
        list_.AddRectFilled(ImVec2(c.x - h, c.y - h * 0.2f), ImVec2(c.x - h * 0.6f, c.y + h * 0.2f),
                            color);
        // Two arcs centred on the bell's mouth, opening 0.8 radians (about 46 degrees) above and
        // below straight right. The outer one ends 0.9 h right of the centre, within the icon's
        // side.
        for (const float k : {0.45f, 0.8f}) {
            list_.PathArcTo(ImVec2(c.x + h * 0.1f, c.y), h * k, -0.8f, 0.8f, 10);
            list_.PathStroke(color, 0, thick * 0.5f);
        }
        // Drawn last so that the bar crosses both horn and waves, in a fixed red that ignores
        // `color`.
        if (name == "hornOff")
            list_.AddLine(ImVec2(c.x - h, c.y + h), ImVec2(c.x + h, c.y - h),
                          IM_COL32(230, 60, 50, 255), thick * 0.8f);
    } else if (name == "door" || name == "trunk") {
        // A door with its handle; the trunk a lid raised over the box.
        if (name == "door") {
            list_.AddRect(ImVec2(c.x - h * 0.6f, c.y - h), ImVec2(c.x + h * 0.6f, c.y + h), color,
                          h * 0.1f, 0, thick * 0.6f);
            // Fills the top 0.8 h of the 2 h outline. The handle sits below that, in the hollow
            // part, where the same colour still shows.
            list_.AddRectFilled(ImVec2(c.x - h * 0.6f, c.y - h),
                                ImVec2(c.x + h * 0.6f, c.y - h * 0.2f), color, h * 0.1f);
            list_.AddLine(ImVec2(c.x + h * 0.15f, c.y + h * 0.2f),
                          ImVec2(c.x + h * 0.4f, c.y + h * 0.2f), color, thick * 0.6f);
        } else {
            list_.AddRectFilled(ImVec2(c.x - h, c.y - h * 0.1f), ImVec2(c.x + h, c.y + h * 0.8f),
                                color, h * 0.1f);
            // The lid slopes up to the right, from 0.3 h to 0.95 h above the centre, clear of the
            // box's top at 0.1 h.
            list_.AddLine(ImVec2(c.x - h, c.y - h * 0.3f), ImVec2(c.x + h * 0.6f, c.y - h * 0.95f),
                          color, thick * 0.8f);
        }
    } else if (name == "muffler") {
        // An exhaust pipe and its puffs.
        list_.AddRectFilled(ImVec2(c.x - h, c.y + h * 0.2f), ImVec2(c.x + h * 0.1f, c.y + h * 0.6f),
                            color, h * 0.1f);
        // The puffs shrink as they rise, with radii of 0.25, 0.2 and 0.15 h.
        list_.AddCircleFilled(ImVec2(c.x + h * 0.45f, c.y + h * 0.1f), h * 0.25f, color);
        list_.AddCircleFilled(ImVec2(c.x + h * 0.75f, c.y - h * 0.4f), h * 0.2f, color);
        list_.AddCircleFilled(ImVec2(c.x + h * 0.5f, c.y - h * 0.8f), h * 0.15f, color);
    } else {
        // A name that matches no branch, an empty one included, ends here; 0 segments lets ImGui
        // choose the count from the radius.
        list_.AddCircle(c, h * 0.85f, color, 0, thick / 2);
    }
}

}  // namespace rodovia
