/*
 * Labels are written over the slots of earlier passes, up to a running count, and the JSON form
 * reads back that same range in drawing order.
 */
#include "engine/ui/gui.h"

namespace rodovia {

void Gui::label(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
    // Grows only when this pass has used up the kept slots; otherwise an old label is overwritten
    // in full, rectangle, text and style.
    if (count_ == labels_.size()) labels_.emplace_back();
    GuiLabel& l = labels_[count_++];
    l.rect = rect;
    l.text.assign(text);
    l.style = style;
}

nlohmann::json guiToJson(const Gui& gui) {
    nlohmann::json out = nlohmann::json::array();
    for (size_t i = 0; i < gui.drawnCount(); ++i) {
        const GuiLabel& l = gui.drawnAt(i);
        out.push_back({{"rect", {l.rect.x, l.rect.y, l.rect.width, l.rect.height}},
                       {"text", l.text},
                       {"alignment", Codec<TextAnchor>::write(l.style.alignment)},
                       {"fontSize", l.style.fontSize},
                       {"textColor", Codec<Color>::write(l.style.textColor)}});
    }
    return out;
}

}  // namespace rodovia
