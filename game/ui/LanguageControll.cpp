/*
 * On enabling, looks the label's current text up by exact match and takes the first entry found;
 * without a match the text stays.
 */
#include "game/ui/LanguageControll.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Until.h"

namespace lm {

void LanguageControll::onEnable() {
    auto* text = gameObject()->getComponent<lark::Text>();
    if (!text || !table || !Until::checkLanguage()) return;
    for (const LabelEntry& l : *table)
        if (l.en == text->text) {
            text->setText(l.vi);
            return;
        }
}

}  // namespace lm
