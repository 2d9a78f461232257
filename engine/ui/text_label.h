#pragma once
// A text label ("Text" in scenes).
#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class TextLabel : public Component {
  public:
    std::string text;
    int fontSize = 14;
    Color color = Color::black();

    static void reflect(TypeBuilder<TextLabel>& t) {
        FIELD(t, text);
        FIELD(t, fontSize);
        FIELD(t, color);
    }
};

}  // namespace rodovia
