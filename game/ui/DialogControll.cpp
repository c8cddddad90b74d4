/*
 * Decides whether a button tap may open its dialog. enableDialog() first refuses while an object
 * is being placed, then opens freely outside the tutorial, and during it opens only the shop, at
 * the steps that need it. open() raises the shared panel and camera flags before showing the
 * dialog; closing is left to a coroutine on the farm.
 */
#include "game/ui/DialogControll.h"

#include "engine/core/GameObject.h"
#include "game/core/Farm.h"
#include "game/core/TouchCamera.h"
#include "game/core/Until.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

namespace {
Farm* farmOf(const lark::Handle<Farm>& set) {
    return set ? set.get() : farm();
}
}  // namespace

void DialogControll::open() {
    if (Farm* f = farmOf(gameManager)) f->hidenButton(true);
    Until::showPanel = true;
    TouchCamera::checkCamFollow = true;
    if (dialog) dialog->setActive(true);
}

void DialogControll::enableDialog() {
    Farm* f = farmOf(gameManager);
    auto* prefs = PlayerPrefsController::instance.get();
    if (!f || !prefs || !dialog) return;
    if (!PlayerPrefsController::tutCompleted() && btnShop && shopBtn) shopBtn->setActive(false);
    if (dialog->name() == "PanelShop") {
        // The shop comes to life once, unseen, before it is really shown.
        lark::Vec3 s = dialog->transform().localScale();
        dialog->transform().setLocalScale({0, 0, s.z});
        dialog->setActive(true);
        dialog->setActive(false);
        // The shop is left inactive at normal x and y scale, so it is ready for open() even when
        // this tap is refused below.
        dialog->transform().setLocalScale({1, 1, s.z});
    }
    // This comes before the tutorial check, so an unfinished placement blocks the shop at its
    // tutorial steps too.
    if (Until::checkInstanceObj || Until::moveObj) {
        f->showObjText(Until::centerCamera(), Until::text("Chưa hoàn thành đặt vật", "Unfinished set"), true);
        return;
    }
    if (!prefs->checkHuongdan()) {
        open();
        return;
    }
    int step = prefs->getBuocHuongdan();
    // At the steps that send the player to the shop it simply opens: a refusal printed over it would
    // contradict the tutorial.
    bool shopStep = btnShop && (step == 5 || step == 7 || step == 8);
    if (!shopStep)
        f->showObjText(Until::centerCamera(),
                       Until::text("Hãy hoàn thành hướng dẫn", "Please complete the tutorial"), true);
    if (!btnShop) return;
    // The hand goes at the first shop tap, even a refused one: at step 6 the message shows, the
    // hand hides and the shop stays closed.
    if (handBtnShop) handBtnShop->setActive(false);
    if (shopStep) {
        open();
        f->destroyHand();
    }
}

void DialogControll::closeDialog() {
    if (Farm* f = farmOf(gameManager)) f->startCoroutine(f->delayCloseDialog(dialog, false));
}

}  // namespace lm
