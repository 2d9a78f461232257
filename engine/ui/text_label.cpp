/*
 * Refills a keyed label's text once per change of the world's culture generation; until that
 * happens, shownText looks the words up afresh without storing them, so readers don't see stale
 * text.
 */
#include "engine/ui/text_label.h"

#include "engine/core/world.h"
#include "engine/ui/words.h"

namespace rodovia {

void TextLabel::onTick() {
    if (!textKey.empty() && appliedGeneration_ != world().cultureGeneration()) applyWords();
}

std::string TextLabel::shownText() const {
    if (textKey.empty() || appliedGeneration_ == world().cultureGeneration()) return text;
    return wordsFor(world(), textKey, textArgs.vector());
}

void TextLabel::applyWords() {
    if (textKey.empty()) return;
    appliedGeneration_ = world().cultureGeneration();
    text = wordsFor(world(), textKey, textArgs.vector());
}

}  // namespace rodovia
