/*
 * Smooths the frame time every tick and draws it as milliseconds and a rate.
 */
#include "game/flow/FPSDisplay.h"

#include <string>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/text/culture.h"
#include "engine/ui/gui.h"

namespace rodovia {

// Moves a tenth of the way to the newest frame time: from 0.016, a frame of 0.116 gives 0.026.
// Unscaled time keeps the reading going during a pause.
void FPSDisplay::onTick() { deltaTime += (time().unscaledDeltaTime - deltaTime) * 0.1f; }

void FPSDisplay::onGui() {
    const int w = world().screen().width;
    const int h = world().screen().height;
    // Two percent of the screen height, rounded down: 1080 gives 21.
    const int s = (2 * h) / 100;
    GuiStyle style;
    style.alignment = TextAnchor::UpperLeft;
    style.fontSize = s;
    style.textColor = Color{0.0f, 0.0f, 0.5f, 1.0f};
    const float ms = deltaTime * 1000.0f;
    // Only frames of zero length leave the smoothed time at 0; the rate then reads 0.
    const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
    std::string text = culture().fixedDecimals(ms, 1);
    text += " ms (";
    text += culture().fixedDecimals(fps, 0);
    text += " fps)";
    world().gui().label(GuiRect{0, 0, static_cast<float>(w), static_cast<float>(s)}, text, style);
}

}  // namespace rodovia
