#include "game/trade/Huongdan.h"

#include "game/hub/GameManagerControll.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

void Huongdan::start() {
    if (!instance) instance = this;
    auto* prefs = PlayerPrefsController::instance.get();
    auto* hub = GameManagerControll::instance.get();
    if (!prefs || !hub || !posOrderhd) return;
    if (prefs->checkHuongdan() && prefs->getBuocHuongdan() == 2)
        hub->sinhHand(0, posOrderhd->transform().position());
}

void Huongdan::onDestroy() {
    if (instance == this) instance.reset();
}

}  // namespace lm
