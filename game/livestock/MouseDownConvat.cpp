#include "game/livestock/MouseDownConvat.h"

#include <nlohmann/json.hpp>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/core/GameManagerControll.h"
#include "game/core/Until.h"
#include "game/field/HatgiongForllow.h"
#include "game/livestock/ChuongController.h"
#include "game/save/PlayerPrefsController.h"
#include "game/ui/SoundController.h"
#include "game/ui/WorldTap.h"

namespace lm {

void MouseDownConvat::start() {
    if (chuongController) idLuoi = chuongController->idChuong;
    if (!spThucan && gameObject()->childCount() > 1) spThucan = gameObject()->child(1);
    if (!skeleton) skeleton = gameObject()->getComponentInChildren<lark::SkeletonAnimation>();
    if (objhothuhoach) objhothuhoach->setActive(false);
    if (spThucan) spThucan->setActive(false);
    setAnimation("stand");
    loadConvat();
}

void MouseDownConvat::describe(nlohmann::json& out) const {
    out["idLuoi"] = idLuoi;
    out["idConvat"] = idConvat;
    out["nameE"] = nameE;
    out["trangthai"] = trangthai;
    out["timeClock"] = timeClock;
    out["checkThuhoach"] = checkThuhoach;
}

void MouseDownConvat::loadConvat() {
    PlayerPrefsController* p = prefs();
    if (p && p->getChoan(idLuoi, idConvat) == 1) convatPt();
}

int MouseDownConvat::soundOf(const std::string& name) {
    if (name == "Chicken") return 5;
    if (name == "Pig") return 6;
    if (name == "Cows") return 7;
    if (name == "Sheep") return 8;
    if (name == "Broiler") return 23;
    if (name == "Goat") return 24;
    if (name == "Brown beef") return 25;
    return -1;
}

void MouseDownConvat::playSoundAnimal() {
    int s = soundOf(nameE);
    if (s >= 0) SoundController::play(s);
}

void MouseDownConvat::setAnimation(const std::string& name) {
    if (skeleton && skeleton->animationName() != name) skeleton->setAnimation(name, true);
}

void MouseDownConvat::onTriggerStay(lark::Collider2D& other) {
    lark::GameObject* tool = other.gameObject();
    if (!tool || !tool->compareTag("tuithucan") || trangthai != "null") return;
    auto* bag = tool->getComponent<HatgiongForllow>();
    if (!bag || bag->idHatgiong != idthucan) return;
    PlayerPrefsController* p = prefs();
    GameManagerControll* h = hub();
    if (!p || !h) return;
    if (p->getVpKho(idthucan) >= 1) {
        p->removeVpKho(idthucan, 1);
        _choAn();
    } else if (!checkShowText) {
        startCoroutine(delayShowText());
        if (auto* area = tool->getComponent<lark::CircleCollider2D>()) area->setEnabled(false);
        h->showObjText(gameObject()->transform().position(),
                       Until::text("Không đủ thức ăn", "Not enough food"), false);
    }
}

lark::Task MouseDownConvat::delayShowText() {
    checkShowText = true;
    co_await lark::wait(1.5);
    checkShowText = false;
}

void MouseDownConvat::_choAn() {
    if (chuongController) chuongController->sinhTuiThucAn(gameObject()->transform().position(), thucan);
    if (PlayerPrefsController* p = prefs()) {
        p->setTimeStartConvat(idLuoi, idConvat, Until::timeNow());
        p->setChoan(idLuoi, idConvat, 1);
    }
    setAnimation("eat");
    convatPt();
}

void MouseDownConvat::convatPt() {
    trangthai = "phattrien";
    PlayerPrefsController* p = prefs();
    timeStart = p ? p->getTimeStartConvat(idLuoi, idConvat) : 0;
    timeDachay = Until::timeNow() - timeStart;
    timeClock = static_cast<int>(Until::secondsLeft(timeStart, timept));
    if (spThucan) spThucan->setActive(true);
    restartCountdown();
}

void MouseDownConvat::restartCountdown() {
    // One countdown per animal: a second one would show the product twice.
    if (countdown_) stopCoroutine(countdown_);
    countdown_ = startCoroutine(chayPt());
}

lark::Task MouseDownConvat::chayPt() {
    for (;;) {
        // The stored stamp is the truth: a sleeping computer or a pill is right at the next step.
        timeClock = static_cast<int>(Until::secondsLeft(timeStart, timept));
        if (timeClock <= 0) {
            timeClock = 0;
            setAnimation("stand");
            if (spThucan) spThucan->setActive(false);
            checkThuhoach = true;
            trangthai = "thuhoach";
            if (objhothuhoach) objhothuhoach->setActive(true);
            break;
        }
        setAnimation("eat");
        co_await lark::wait(1);
    }
    countdown_ = {};
}

int MouseDownConvat::getKcpt() {
    return kcptFor(timept, timeClock, kcpt);
}

void MouseDownConvat::buyKcpt() {
    // The popup outlives the countdown by up to 3 s; a product already waiting costs nothing more.
    if (trangthai != "phattrien") return;
    if (!payKcpt(gameObject()->transform().position())) return;
    prefs()->setTimeStartConvat(idLuoi, idConvat, 0);
    timeStart = 0;
    timeClock = 0;
    restartCountdown();
}

void MouseDownConvat::speedTime() {
    if (trangthai != "phattrien") return;
    // The cut goes into the stored stamp, so the next step and a restart both keep it.
    timeStart = pillStart(timept, timeClock);
    if (PlayerPrefsController* p = prefs()) p->setTimeStartConvat(idLuoi, idConvat, timeStart);
    restartCountdown();
}

void MouseDownConvat::thuhoach() {
    PlayerPrefsController* p = prefs();
    GameManagerControll* h = hub();
    if (!p || !h || !checkThuhoach) return;
    checkThuhoach = false;
    startCoroutine(delayTrangthai());
    if (objhothuhoach) objhothuhoach->setActive(false);
    h->mouseDownConvat = this;
    h->playEff(1, gameObject()->transform().position());
    h->_sinhObjThuhoach(gameObject(), idSP, "convat");
    p->setTimeStartConvat(idLuoi, idConvat, 0);
    p->setChoan(idLuoi, idConvat, 0);
    p->addKho(idSP, 1);
}

lark::Task MouseDownConvat::delayTrangthai() {
    co_await lark::wait(1);
    trangthai = "null";
}

void MouseDownConvat::changeConvat(int idluoicu, int idluoimoi) {
    PlayerPrefsController* p = prefs();
    if (!p || idluoicu == idluoimoi) return;
    p->setTimeStartConvat(idluoimoi, idConvat, p->getTimeStartConvat(idluoicu, idConvat));
    p->setChoan(idluoimoi, idConvat, p->getChoan(idluoicu, idConvat));
    p->setTimeStartConvat(idluoicu, idConvat, 0);
    p->setChoan(idluoicu, idConvat, 0);
    idLuoi = idluoimoi;
}

void MouseDownConvat::onMouseDown() {
    WorldTap::touchDown(mouseTime, vitricu);
}

void MouseDownConvat::onMouseUp() {
    if (!WorldTap::touchUp(mouseTime, vitricu)) return;
    GameManagerControll* h = hub();
    if (!h) return;
    playSoundAnimal();
    h->mouseDownConvat = this;
    if (trangthai == "phattrien") {
        checkThuhoach = false;
        h->timeptConvat = timept;
        h->nameConvat = Until::checkLanguage() ? nameV : nameE;
        h->showCanvasTime(gameObject(), timeClock, true);
    } else if (trangthai == "thuhoach" && checkThuhoach) {
        thuhoach();
    } else if (chuongController) {
        chuongController->showCanvasTA();
    }
}

}  // namespace lm
