/*
 * Shows a recipe button as locked or open each time it is enabled, from the player's level at that
 * moment.
 */
#include "game/production/UnlockItem.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Until.h"
#include "game/production/PanelParts.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

using panel::childOf;

// The locked look is applied first and lifted only when the level is known to suffice, so the
// button stays locked while there is no PlayerPrefsController. Reaching the level exactly opens
// it: level 5 opens levelUnlock 5.
void UnlockItem::onEnable() {
    if (!checkItemake) return;
    lark::GameObject* lock = childOf(gameObject(), 1);
    auto* button = gameObject()->getComponent<lark::Button>();
    std::string txt = Until::text("Mở khóa cấp ", "Unlock Level ") + std::to_string(levelUnlock);
    if (lock) {
        lock->setActive(true);
        if (lark::GameObject* label = childOf(lock, 0))
            if (auto* t = label->getComponent<lark::Text>()) t->setText(txt);
    }
    if (button) button->interactable = false;
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    if (p && p->getLevel() >= levelUnlock) {
        if (button) button->interactable = true;
        if (lock) lock->setActive(false);
    }
}

// Reads the overlay as last drawn, not the level, so a button without an overlay counts as open.
bool UnlockItem::locked() const {
    lark::GameObject* lock = childOf(gameObject(), 1);
    return lock && lock->activeSelf();
}

void UnlockItem::describe(nlohmann::json& out) const {
    out["levelUnlock"] = levelUnlock;
    out["locked"] = locked();
}

}  // namespace lm
