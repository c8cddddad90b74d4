#include "game/ui/DialogControll.h"

#include "engine/core/GameObject.h"
#include "game/core/TouchCamera.h"
#include "game/core/Until.h"
#include "game/hub/GameManagerControll.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

namespace {
GameManagerControll* hubOf(const lark::Handle<GameManagerControll>& set) {
    return set ? set.get() : GameManagerControll::instance.get();
}
}  // namespace

void DialogControll::open() {
    GameManagerControll* hub = hubOf(gameManager);
    if (hub) hub->hidenButton(true);
    Until::showPanel = true;
    TouchCamera::checkCamFollow = true;
    if (dialog) dialog->setActive(true);
}

void DialogControll::enableDialog() {
    GameManagerControll* hub = hubOf(gameManager);
    auto* prefs = PlayerPrefsController::instance.get();
    if (!hub || !prefs || !dialog) return;
    if (!PlayerPrefsController::tutCompleted() && btnShop && shopBtn) shopBtn->setActive(false);
    if (dialog->name() == "PanelShop") {
        // The shop comes to life once, unseen, before it is really shown.
        lark::Vec3 s = dialog->transform().localScale();
        dialog->transform().setLocalScale({0, 0, s.z});
        dialog->setActive(true);
        dialog->setActive(false);
        dialog->transform().setLocalScale({1, 1, s.z});
    }
    if (Until::checkInstanceObj || Until::moveObj) {
        hub->showObjText(Until::centerCamera(), Until::text("Chưa hoàn thành đặt vật", "Unfinished set"),
                         true);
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
        hub->showObjText(Until::centerCamera(),
                         Until::text("Hãy hoàn thành hướng dẫn", "Please complete the tutorial"), true);
    if (!btnShop) return;
    if (handBtnShop) handBtnShop->setActive(false);
    if (shopStep) {
        open();
        hub->destroyHand();
    }
}

void DialogControll::closeDialog() {
    if (GameManagerControll* hub = hubOf(gameManager))
        hub->startCoroutine(hub->delayCloseDialog(dialog, false));
}

}  // namespace lm
