/*
 * Ties entry 0 of the lock pictures and video buttons to entry 1 of buildbutton. unlockBuildButton
 * hides the lock picture, and update, which derives the video button from that picture, then keeps
 * the button hidden too.
 */
#include "game/ads/watchvideo.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/building/UnlockItem.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

namespace {

lark::GameObject* at(const std::vector<lark::Handle<lark::GameObject>>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[i].get() : nullptr;
}

void hide(lark::GameObject* obj) {
    if (obj) obj->setActive(false);
}

}  // namespace

void watchvideo::awake() {
    instance = this;
}

void watchvideo::onDestroy() {
    if (instance == this) instance.reset();
}

void watchvideo::update() {
    lark::GameObject* video = at(rewardedbutn, 0);
    if (!video) return;
    lark::GameObject* lock = at(Buildunlockimage, 0);
    bool wanted = lock && lock->activeSelf() && PlayerPrefsController::tutCompleted();
    // Calls setActive only on a change, not every frame.
    if (video->activeSelf() != wanted) video->setActive(wanted);
}

void watchvideo::unlockBuildButton() {
    hide(at(Buildunlockimage, 0));
    if (lark::GameObject* b = at(buildbutton, 1)) {
        if (auto* button = b->getComponent<lark::Button>()) button->interactable = true;
        // The shop reads the button's lock again whenever it opens: it stays open for this scene only.
        if (auto* lock = b->getComponent<UnlockItem>()) {
            // Set before refresh, so that the refresh can already take it into account.
            lock->openedForScene = true;
            lock->refresh();
        }
    }
    // Hides the button now rather than at the next update.
    hide(at(rewardedbutn, 0));
}

}  // namespace lm
