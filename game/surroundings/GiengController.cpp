#include "game/surroundings/GiengController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/content/NongSan.h"
#include "game/core/GameManagerControll.h"
#include "game/core/Until.h"
#include "game/livestock/MouseDownObjThuhoach.h"
#include "game/save/PlayerPrefsController.h"
#include "game/ui/WorldTap.h"

namespace lm {

void GiengController::start() {
    if (checkInstanceObj)
        if (PlayerPrefsController* p = prefs()) p->setTimeStarGieng(idgieng, Until::timeNow());
    checkInstanceObj = false;
    ptGieng();
}

void GiengController::describe(nlohmann::json& out) const {
    out["idgieng"] = idgieng;
    out["idSp"] = idSp;
    out["trangthai"] = trangthai;
    out["timeClock"] = timeClock;
    out["checkThuhoach"] = checkThuhoach;
}

int GiengController::cycleTime() const {
    GameManagerControll* h = hub();
    const NongSan* rec = h ? h->item(idSp) : nullptr;
    return rec ? rec->timept : 0;
}

void GiengController::ptGieng() {
    PlayerPrefsController* p = prefs();
    timeStart = p ? p->getTimeStarGieng(idgieng) : 0;
    timeDachay = Until::timeNow() - timeStart;
    timeClock = static_cast<int>(Until::secondsLeft(timeStart, cycleTime()));
    restartCountdown();
}

void GiengController::restartCountdown() {
    if (countdown_) stopCoroutine(countdown_);
    countdown_ = startCoroutine(chayPtGieng());
}

lark::Task GiengController::chayPtGieng() {
    for (;;) {
        timeClock = static_cast<int>(Until::secondsLeft(timeStart, cycleTime()));
        if (timeClock <= 0) {
            timeClock = 0;
            checkThuhoach = true;
            trangthai = "thuhoach";
            sinhObjChothuhoach();
            break;
        }
        trangthai = "phattrien";
        co_await lark::wait(1);
    }
    countdown_ = {};
}

void GiengController::sinhObjChothuhoach() {
    if (objchothuhoach) lark::destroy(objchothuhoach.get());
    objchothuhoach.reset();
    if (!objChothuhoach) return;
    lark::Vec3 p = gameObject()->transform().position();
    lark::GameObject* bubble = lark::instantiate(objChothuhoach, {p.x, p.y - 0.2f, 0}, gameObject());
    if (!bubble) return;
    objchothuhoach = bubble;
    for (auto* touch : bubble->getComponentsInChildren<MouseDownObjThuhoach>()) touch->giengController = this;
}

void GiengController::thuhoach() {
    if (trangthai != "thuhoach" || !checkThuhoach) return;
    if (objchothuhoach) lark::destroy(objchothuhoach.get());
    objchothuhoach.reset();
    checkThuhoach = false;
    startCoroutine(delayRandomItem());
}

void GiengController::yield() {
    GameManagerControll* h = hub();
    PlayerPrefsController* p = prefs();
    if (!h || !p) return;
    h->playEff(1, gameObject()->transform().position());
    h->_sinhObjThuhoach(gameObject(), idSp, "nhamay");
    p->addKho(idSp, 2);
}

lark::Task GiengController::delayRandomItem() {
    yield();
    co_await lark::wait(1);
    if (lark::Engine::instance()->random().range(1, 3) == 2) yield();
    co_await lark::wait(0.5);
    if (PlayerPrefsController* p = prefs()) p->setTimeStarGieng(idgieng, Until::timeNow());
    ptGieng();
}

int GiengController::getKcpt() {
    GameManagerControll* h = hub();
    const NongSan* rec = h ? h->item(idSp) : nullptr;
    return kcptFor(cycleTime(), timeClock, rec ? rec->kcpt : 0);
}

void GiengController::buyKcpt() {
    if (trangthai != "phattrien") return;
    if (!payKcpt(gameObject()->transform().position())) return;
    prefs()->setTimeStarGieng(idgieng, 0);
    timeStart = 0;
    timeClock = 0;
    restartCountdown();
}

void GiengController::speedTime() {
    if (trangthai != "phattrien") return;
    timeStart = pillStart(cycleTime(), timeClock);
    if (PlayerPrefsController* p = prefs()) p->setTimeStarGieng(idgieng, timeStart);
    restartCountdown();
}

void GiengController::changePosition(int idluoicu, int idluoimoi) {
    PlayerPrefsController* p = prefs();
    if (!p || idluoicu == idluoimoi) return;
    p->setTimeStarGieng(idluoimoi, p->getTimeStarGieng(idluoicu));
    p->setTimeStarGieng(idluoicu, 0);
    idgieng = idluoimoi;
}

void GiengController::onMouseDown() {
    WorldTap::touchDown(mouseTime, vitricu);
}

void GiengController::onMouseUp() {
    if (!WorldTap::touchUp(mouseTime, vitricu)) return;
    GameManagerControll* h = hub();
    if (!h) return;
    h->giengController = this;
    if (trangthai == "phattrien") {
        h->nameConvat = Until::text("Giếng nước", "Wells");
        h->showCanvasTime(gameObject(), timeClock, true);
    } else if (trangthai == "thuhoach" && checkThuhoach) {
        thuhoach();
    }
}

}  // namespace lm
