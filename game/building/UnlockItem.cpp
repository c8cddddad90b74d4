/*
 * Works out whether a shop or recipe button is open to the player and sets its child objects to
 * match. `refresh()` does the work whenever the button is enabled or a caller asks; it stores the
 * level, caption and overlay that `unlocked()`, `locked()` and `describe()` later read.
 */
#include "game/building/UnlockItem.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Until.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

namespace {
// Passes a null parent or a bad index on as null, so lookups can be chained without checks
// between.
lark::GameObject* childOf(lark::GameObject* g, int i) {
    return g && i >= 0 && i < g->childCount() ? g->child(i) : nullptr;
}
lark::Text* firstText(lark::GameObject* g) {
    if (!g) return nullptr;
    for (int i = 0; i < g->childCount(); ++i)
        if (auto* t = g->child(i)->getComponent<lark::Text>()) return t;
    return nullptr;
}
}  // namespace

void UnlockItem::start() {
    instance = this;
}

void UnlockItem::onEnable() {
    refresh();
}

bool UnlockItem::unlocked() const {
    auto* p = PlayerPrefsController::instance.get();
    return p && p->getLevel() >= levelUnlock;
}

void UnlockItem::refresh() {
    auto* p = PlayerPrefsController::instance.get();
    if (!p) return;
    // A building's level is fetched anew on each refresh, since the stored value goes stale after
    // a purchase.
    if (checkBuildingObj && p->getBuildingObj(tagobj, idnha))
        levelUnlock = p->getLevelUnlockObj(tagobj, idnha);
    if (openedForScene) levelUnlock = std::min(levelUnlock, p->getLevel());
    txtlv = Until::text("Mở khóa cấp ", "Unlock Level ") + std::to_string(levelUnlock);
    lark::GameObject* g = gameObject();
    lark::GameObject* lockObj;
    lark::GameObject* price = nullptr;
    if (checkItemake) {
        if (auto* img = childOf(g, 0)) icon = img->getComponent<lark::Image>();
        lockObj = childOf(g, 1);
    } else {
        lark::GameObject* face = childOf(g, 1);
        if (checkTrangtri) face = childOf(face, 0);
        if (face) icon = face->getComponent<lark::Image>();
        lockObj = childOf(g, 2);
        price = childOf(g, 3);
    }
    objLock = lockObj;
    coin = price;
    auto* button = g->getComponent<lark::Button>();
    // The locked look is set first and undone below. At level 3 with `levelUnlock` 5 the method
    // returns early and the lock stays.
    if (price) price->setActive(false);
    if (lockObj) {
        lockObj->setActive(true);
        if (auto* t = firstText(lockObj)) t->setText(txtlv);
    }
    if (button) button->interactable = false;
    if (p->getLevel() < levelUnlock) return;
    if (price) price->setActive(true);
    if (button) button->interactable = true;
    if (lockObj) lockObj->setActive(false);
    if (!checkPest) return;
    lark::GameObject* chosen = childOf(g, 4);
    if (chosen) chosen->setActive(false);
    if (p->getBuyPets(idnha)) {
        if (price) price->setActive(false);
        // For an owned pet, child 4 shows unless this very pet is out: with `idnha` 2 it hides
        // only while pets are shown and `getPets()` is 2.
        if (chosen) chosen->setActive(!(p->getPetsShow() && p->getPets() == idnha));
    }
}

bool UnlockItem::locked() const {
    return objLock && objLock->activeSelf();
}

void UnlockItem::describe(nlohmann::json& out) const {
    out["levelUnlock"] = levelUnlock;
    out["tagobj"] = tagobj;
    out["idnha"] = idnha;
    out["txtlv"] = txtlv;
    out["unlocked"] = unlocked();
    out["locked"] = locked();
}

}  // namespace lm
