/*
 * Prices a skipped cycle and a pill's cut through Countdown, and takes the diamonds for a skip.
 */
#include "game/field/SpeedUpTarget.h"

#include "game/core/Countdown.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

int SpeedUpTarget::kcptFor(int total, int remaining, int base) {
    return Countdown::kcptFor(total, remaining, base);
}

int SpeedUpTarget::pillCut(int remaining) {
    return static_cast<int>(Countdown::pillCut(remaining));
}

bool SpeedUpTarget::payKcpt(lark::Vec3 at) {
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    Farm* f = farm();
    if (!p || !f) return false;
    // The price is read once, so the amount checked is the amount taken; having exactly that many
    // diamonds is enough.
    int price = getKcpt();
    if (p->getDiamod() < price) {
        f->showObjText(at, Until::text("Không đủ kim cương", "Not enough diamond"), false);
        return false;
    }
    p->exceptDiamod(price);
    return true;
}

}  // namespace lm
