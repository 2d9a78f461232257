/*
 * Reports the widgets as JSON for the world's state dump. Each dump runs the layout afresh for the
 * current screen and writes one entry per view, in layout order, so it needs no painter.
 */
#include "engine/ui/widget_dump.h"

#include "engine/core/world.h"
#include "engine/ui/widget_layout.h"

namespace rodovia {

namespace {

nlohmann::json rectJson(const GuiRect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

nlohmann::json widgetsToJson(World& world) {
    const CanvasScaler scaler(world.screen());
    nlohmann::json out = nlohmann::json::array();
    for (const WidgetView& v : layoutWidgets(world, scaler)) {
        // Objects without an id go by their name, which need not be unique.
        const std::string& id = v.object->id.empty() ? v.object->name : v.object->id;
        nlohmann::json j = {{"id", id},
                            {"visible", true},
                            {"screenRect", rectJson(v.rect)},
                            {"takesInput", v.takesInput()},
                            {"text", v.text}};
        if (!v.text.empty()) {
            j["textRect"] = rectJson(v.textRect);
            j["textHeight"] = v.textHeight;
        } else {
            // Widgets without text keep both keys, so every entry has the same shape.
            j["textRect"] = nullptr;
            j["textHeight"] = 0;
        }
        out.push_back(std::move(j));
    }
    return out;
}

void installWidgetDump(World& world) { world.addDumpSection("widgets", widgetsToJson); }

}  // namespace rodovia
