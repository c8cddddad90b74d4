/*
 * Registers the tutorial's order stage as the shared instance and, if the tutorial stands at step
 * 2 on start, shows the hand over the board.
 */
#include "game/trade/Huongdan.h"

#include "game/core/Farm.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

void Huongdan::start() {
    if (!instance) instance = this;
    auto* prefs = PlayerPrefsController::instance.get();
    Farm* f = farm();
    if (!prefs || !f || !posOrderhd) return;
    if (prefs->checkHuongdan() && prefs->getBuocHuongdan() == 2)
        f->sinhHand(0, posOrderhd->transform().position());
}

void Huongdan::onDestroy() {
    if (instance == this) instance.reset();
}

}  // namespace lm
