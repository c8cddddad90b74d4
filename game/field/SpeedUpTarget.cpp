#include "game/field/SpeedUpTarget.h"

#include <algorithm>

#include "game/core/GameManagerControll.h"
#include "game/core/Until.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

int SpeedUpTarget::kcptFor(int total, int remaining, int base) {
    float t = static_cast<float>(total);
    float r = static_cast<float>(remaining);
    float factor = 0.3f;
    if (r > 0.7f * t)
        factor = 1.0f;
    else if (r > 0.5f * t)
        factor = 0.7f;
    else if (r > 0.3f * t)
        factor = 0.5f;
    return static_cast<int>(std::max(static_cast<float>(base) * factor, 1.0f));
}

int SpeedUpTarget::pillCut(int remaining) {
    int cut = static_cast<int>(Until::speedtime * static_cast<float>(remaining));
    return cut < Until::timeminspeed ? Until::timeminspeed : cut;
}

int SpeedUpTarget::pillStart(int total, int& remaining) {
    int cut = pillCut(remaining);
    remaining = remaining - cut < 0 ? 0 : remaining - cut;
    return Until::timeNow() - (total - remaining);
}

bool SpeedUpTarget::payKcpt(lark::Vec3 at) {
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    GameManagerControll* h = GameManagerControll::instance.get();
    if (!p || !h) return false;
    int price = getKcpt();
    if (p->getDiamod() < price) {
        h->showObjText(at, Until::text("Không đủ kim cương", "Not enough diamond"), false);
        return false;
    }
    p->exceptDiamod(price);
    return true;
}

}  // namespace lm
