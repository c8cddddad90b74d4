/*
 * Runs the seed bar for the plot group named by Until::tagOdat. That tag picks one of three
 * parallel entries in scrollRect, tfContent and seedButtons, so it must be set before the dialog
 * is enabled, because enabling refreshes the locks. A press on a seed turns its item id into a
 * position in the bar, checks the lock, plants on the plot last tapped through FieldHub and closes
 * the dialog.
 */
#include "game/field/DialogCaytrong.h"

#include "game/ads/UnlockPanel.h"

#include <iostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/field/FieldHub.h"
#include "game/field/FieldParts.h"
#include "game/field/InstaneHatgiong.h"
#include "game/field/OdatControll.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

namespace {

void setActive(const lark::Handle<lark::GameObject>& g, bool on) {
    if (g) g->setActive(on);
}

// A button without parts or without a lock object counts as open.
bool lockShown(const SeedButtonParts* parts) {
    return parts && parts->lock && parts->lock->activeSelf();
}

}  // namespace

void DialogCaytrong::awake() {
    instance = this;
}

void DialogCaytrong::onDestroy() {
    // A dialog that is no longer the registered one must not clear its successor's entry.
    if (instance == this) instance.reset();
}

// Locks are worked out again on each opening, since the level or the chosen plot group may have
// changed. In the tutorial the pointing hand is removed too.
void DialogCaytrong::onEnable() {
    unlockItem(0);
    PlayerPrefsController* p = prefs();
    if (p && p->checkHuongdan())
        if (Farm* f = farm()) f->destroyHand();
}

void DialogCaytrong::onPointerDown(lark::PointerEvent& e) {
    // Only the dim backdrop closes the bar; presses on the bar itself bubble up to here too.
    if (e.rawPointerPress.get() == gameObject()) closeDialog();
}

void DialogCaytrong::unlockItem(int level) {
    (void)level;
    lark::GameObject* content = getContent();
    PlayerPrefsController* p = prefs();
    if (!content || !p) return;
    const auto& seeds = seedButtons[getIdScrollRect()];
    int playerLevel = p->getLevel();
    // The first seed of a bar is always open.
    for (std::size_t i = 1; i < seeds.size(); ++i) {
        lark::GameObject* btn = seeds[i].get();
        if (!btn) continue;
        auto* seed = btn->getComponent<InstaneHatgiong>();
        auto* parts = btn->getComponent<SeedButtonParts>();
        if (!parts) continue;
        int unlock = seed ? seed->levelUnlock : 0;
        // Each seed starts out locked and is opened again below if the level allows it. A button
        // without a seed component has unlock level 0.
        setActive(parts->face, false);
        setActive(parts->lock, true);
        if (parts->lockText)
            parts->lockText->setText(Until::text("Mở khóa cấp ", "Unlock Level ") + std::to_string(unlock));
        if (playerLevel >= unlock) {
            setActive(parts->face, true);
            setActive(parts->lock, false);
        }
    }
    // Seeds opened early by a rewarded video drop their lock whatever the level.
    lark::GameObject* bar = content->parent() ? content->parent()->parent() : nullptr;
    if (auto* panel = bar ? bar->getComponent<UnlockPanel>() : nullptr) {
        // This has to run after the level pass, which would otherwise put the locks back. Faces
        // are then shown wherever the lock is no longer active.
        panel->refreshSlots();
        for (std::size_t i = 1; i < seeds.size(); ++i)
            if (auto* parts = seeds[i] ? seeds[i]->getComponent<SeedButtonParts>() : nullptr;
                parts && !lockShown(parts))
                setActive(parts->face, true);
    }
}

void DialogCaytrong::closeDialog() {
    PlayerPrefsController* p = prefs();
    Farm* f = farm();
    // The tutorial keeps the bar open, so a press on the backdrop does nothing then.
    if (!p || !f || p->checkHuongdan()) return;
    f->startCoroutine(f->delayCloseDialog(gameObject(), false));
}

int DialogCaytrong::getIdScrollRect() const {
    if (Until::tagOdat == "odat2") return 1;
    if (Until::tagOdat == "odat3") return 2;
    return 0;
}

lark::GameObject* DialogCaytrong::getContent() const {
    return tfContent[getIdScrollRect()].get();
}

// Item ids run on across the bars while positions start at 0 in each. In bar 1, id 7 becomes 0 and
// 12 becomes 5; in bar 2, id 13 becomes 0. An id from another bar can come out negative or too
// large, so the caller checks the range.
int DialogCaytrong::getIdMapTfContent(int idbtn) const {
    int bar = getIdScrollRect();
    if (bar == 1 && idbtn <= 12) return idbtn - 7;
    if (bar == 2) return idbtn - 13;
    return idbtn;
}

void DialogCaytrong::btnHatgiongclick(int id) {
    const auto& seeds = seedButtons[getIdScrollRect()];
    int index = getIdMapTfContent(id);
    lark::GameObject* btn =
        index >= 0 && index < static_cast<int>(seeds.size()) ? seeds[index].get() : nullptr;
    if (!btn) {
        std::cerr << "seed bar " << getIdScrollRect() << " has no button for item " << id << "\n";
        return;
    }
    // A locked seed leaves the bar open and plants nothing.
    if (lockShown(btn->getComponent<SeedButtonParts>())) return;
    FieldHub* field = FieldHub::current;
    if (field && field->objOdatclick) field->objOdatclick->trongcay(id);
    closeDialog();
}

void DialogCaytrong::btnNext() {
    lark::ScrollRect* s = scrollRect[getIdScrollRect()].get();
    if (!s) return;
    // A bar at rest is first nudged by 0.01 of its range; one already moving just gets the new
    // speed.
    if (s->velocity().x == 0) s->setHorizontalNormalizedPosition(s->horizontalNormalizedPosition() + 0.01f);
    s->setVelocity({-1000, 0});
}

// A positive value moves on along the bar, zero or a negative one moves back.
void DialogCaytrong::dragScrollHo(int i) {
    lark::ScrollRect* s = scrollRect[getIdScrollRect()].get();
    if (!s) return;
    if (i > 0) {
        s->setHorizontalNormalizedPosition(s->horizontalNormalizedPosition() + 0.01f);
        s->setVelocity({-350, 0});
    } else {
        s->setHorizontalNormalizedPosition(s->horizontalNormalizedPosition() - 0.01f);
        s->setVelocity({350, 0});
    }
}

}  // namespace lm
