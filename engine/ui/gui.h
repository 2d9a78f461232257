#pragma once
// The immediate-mode GUI: components draw from their GUI pass (onGui) with label(); what was
// drawn in the last pass is kept for the renderer, the tests and the state dump. Screen
// coordinates are pixels, origin at the top-left corner, y down.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/meta/codec.h"

namespace rodovia {

struct Screen {
    int width = 1280;
    int height = 720;
    float dpi = 96;  // the display's density, pixels per inch (the window sets it)
    // The safe area: pixels at each edge kept clear of widgets (a phone's notch, rounded
    // corners, gesture bar).
    float safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0;
};

struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<TextAnchor, const char*> values[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
};

struct GuiStyle {
    TextAnchor alignment = TextAnchor::UpperLeft;
    int fontSize = 0;  // 0: the default size
    Color textColor = Color::black();
};

struct GuiLabel {
    GuiRect rect;
    std::string text;
    GuiStyle style;
};

class Gui {
  public:
    void label(const GuiRect& rect, std::string_view text, const GuiStyle& style);

    // The World starts each GUI pass with an empty list.
    void beginPass() { count_ = 0; }
    // What the last pass drew, in drawing order.
    [[nodiscard]] std::vector<GuiLabel> drawn() const {
        return {labels_.begin(), labels_.begin() + static_cast<std::ptrdiff_t>(count_)};
    }
    [[nodiscard]] size_t drawnCount() const { return count_; }
    [[nodiscard]] const GuiLabel& drawnAt(size_t i) const { return labels_.at(i); }

  private:
    // Kept across passes so that a steady overlay reuses its storage.
    std::vector<GuiLabel> labels_;
    size_t count_ = 0;
};

// The state dump's form of a pass: [{"rect": [x, y, w, h], "text", "alignment", "fontSize",
// "textColor"}].
nlohmann::json guiToJson(const Gui& gui);

}  // namespace rodovia
