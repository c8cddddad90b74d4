#include "game/production/UnlockItem.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/UnlockPanel.h"
#include "game/core/Until.h"
#include "game/production/PanelParts.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

using panel::childOf;

void UnlockItem::onEnable() {
    refresh();
}

void UnlockItem::refresh() {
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
    bool opened = !videoPanel.empty() && UnlockPanel::isUnlocked(videoPanel, videoSlot);
    if ((p && p->getLevel() >= levelUnlock) || opened) {
        if (button) button->interactable = true;
        if (lock) lock->setActive(false);
    }
    // The video button shows only over a lock that shows.
    if (UnlockPanel* panel = videoPanel.empty() ? nullptr : UnlockPanel::instance(videoPanel))
        panel->refreshSlot(videoSlot);
}

bool UnlockItem::locked() const {
    lark::GameObject* lock = childOf(gameObject(), 1);
    return lock && lock->activeSelf();
}

void UnlockItem::describe(nlohmann::json& out) const {
    out["levelUnlock"] = levelUnlock;
    out["locked"] = locked();
    if (videoSlot >= 0) {
        out["videoPanel"] = videoPanel;
        out["videoSlot"] = videoSlot;
    }
}

}  // namespace lm
