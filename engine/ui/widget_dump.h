#pragma once
// The state dump's "widgets": every drawn widget as the screen (world.screen(), any size,
// headless too) shows it, in drawing order:
//   {"id", "visible", "screenRect": [x, y, w, h], "takesInput", "text", "textRect", "textHeight"}
// in pixels from the top-left corner, so the layout can be checked from outside.
#include <nlohmann/json.hpp>

namespace rodovia {

class World;

[[nodiscard]] nlohmann::json widgetsToJson(World& world);
// Adds the "widgets" section to the World's state dump.
void installWidgetDump(World& world);

}  // namespace rodovia
