#pragma once
// A text label ("Text" in scenes). fontSize is 0 (the default size) to 1000 pixels.
// With a `textKey` the label's text is that entry of the string table (its {0}, {1}... filled
// from `textArgs`, see words.h), set when the label is created and again whenever the
// language changes; without one, the text is what the scene or a component writes.
#include <string>

#include "engine/core/array.h"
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
    std::string textKey;
    Array<std::string> textArgs;

    void onCreate() override { applyWords(); }
    void onTick() override;
    // Sets the text from textKey now (nothing without a key).
    void applyWords();
    // What the label shows now: its words in the current language even before its create hook
    // has run (a panel shown this frame).
    [[nodiscard]] std::string shownText() const;

    static void reflect(TypeBuilder<TextLabel>& t) {
        FIELD(t, text);
        t.field("fontSize", &TextLabel::fontSize, inRange(0, 1000));
        FIELD(t, color);
        FIELD(t, textKey);
        FIELD(t, textArgs);
    }

  private:
    unsigned appliedGeneration_ = 0;
};

}  // namespace rodovia
