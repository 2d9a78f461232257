#pragma once
// A text label ("Text" in scenes). fontSize is 0 (the default size) to 1000 pixels.
#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class TextLabel : public Component {
  public:
    [[nodiscard]] unsigned listedIn() const override { return listBit(ComponentList::Widget); }
    std::string text;
    int fontSize = 14;
    Color color = Color::black();

    static void reflect(TypeBuilder<TextLabel>& t) {
        FIELD(t, text);
        t.field("fontSize", &TextLabel::fontSize, inRange(0, 1000));
        FIELD(t, color);
    }
};

}  // namespace rodovia
