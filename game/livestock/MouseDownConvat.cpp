/*
 * Moves one pen animal through three states: null (hungry), phattrien (producing) and thuhoach
 * (product waiting). A matching bag dragged over a hungry animal goes through onTriggerStay and
 * _choAn to convatPt, which builds the countdown from the stored start stamp; update then steps it
 * with chayPt until the time is up. A tap in onMouseUp shows the time left, collects the product
 * or opens the feed popup, depending on the state. Saved records are keyed by idLuoi and idConvat.
 * A change of the time goes into the store first, and convatPt then rebuilds the countdown from
 * there.
 */
#include "game/livestock/MouseDownConvat.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/time/Time.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/field/FieldHub.h"
#include "game/field/HatgiongForllow.h"
#include "game/livestock/ChuongController.h"
#include "game/livestock/LivestockHub.h"
#include "game/save/PlayerPrefsController.h"
#include "game/ui/SoundController.h"
#include "game/ui/WorldTap.h"

namespace lm {

void MouseDownConvat::start() {
    // The pen's id comes first, because loadConvat looks up the saved record with it.
    if (chuongController) idLuoi = chuongController->idChuong;
    if (!skeleton) skeleton = gameObject()->getComponentInChildren<lark::SkeletonAnimation>();
    // Both markers are hidden before loadConvat, which shows one of them again for an animal that
    // was already fed.
    if (objhothuhoach) objhothuhoach->setActive(false);
    if (spThucan) spThucan->setActive(false);
    setAnimation("stand");
    loadConvat();
}

void MouseDownConvat::describe(nlohmann::json& out) const {
    out["idLuoi"] = idLuoi;
    out["idConvat"] = idConvat;
    out["nameE"] = nameE;
    out["trangthai"] = nameOf(trangthai);
    out["timeClock"] = timeClock;
    out["checkThuhoach"] = checkThuhoach;
}

void MouseDownConvat::loadConvat() {
    PlayerPrefsController* p = prefs();
    if (p && p->getChoan(idLuoi, idConvat) == 1) convatPt();
}

// Matches the exact English name, so an animal whose nameE is not listed stays silent.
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
    // chayPt asks for "eat" on every frame; without the name check the loop would start over each
    // time.
    if (skeleton && skeleton->animationName() != name) skeleton->setAnimation(name, true);
}

void MouseDownConvat::onTriggerStay(lark::Collider2D& other) {
    lark::GameObject* tool = other.gameObject();
    // The overlap is reported for as long as the bag stays, so leaving the null state at the first
    // feeding keeps one pass from using up several feeds.
    if (!tool || !tool->compareTag("tuithucan") || trangthai != Trangthai::null) return;
    auto* bag = tool->getComponent<HatgiongForllow>();
    if (!bag || bag->idHatgiong != idthucan) return;
    PlayerPrefsController* p = prefs();
    Farm* f = farm();
    if (!p || !f) return;
    if (p->getVpKho(idthucan) >= 1) {
        p->removeVpKho(idthucan, 1);
        _choAn();
    } else if (!checkShowText) {
        delayShowText();
        // checkShowText belongs to one animal only; with its collider off, the bag cannot raise
        // the same message over the next animal too.
        if (auto* area = tool->getComponent<lark::CircleCollider2D>()) area->setEnabled(false);
        f->showObjText(gameObject()->transform().position(),
                       Until::text("Không đủ thức ăn", "Not enough food"), false);
    }
}

void MouseDownConvat::delayShowText() {
    checkShowText = true;
    textUntil_ = lark::Time::time() + 1.5;
}

// Needs a live prefs(), which it dereferences.
ChuongRules MouseDownConvat::rules() const {
    return ChuongRules(*prefs(), lark::Engine::instance()->clock());
}

void MouseDownConvat::_choAn() {
    if (chuongController) chuongController->sinhTuiThucAn(gameObject()->transform().position(), thucan);
    // The feeding is recorded before convatPt, which reads the start stamp back from the store.
    if (prefs()) rules().choAn(idLuoi, idConvat);
    setAnimation("eat");
    convatPt();
}

void MouseDownConvat::convatPt() {
    trangthai = Trangthai::phattrien;
    PlayerPrefsController* p = prefs();
    timeStart = p ? p->getTimeStartConvat(idLuoi, idConvat) : 0;
    countdown_ = Countdown(timeStart, timept);
    std::int64_t now = Countdown::now();
    // The elapsed time is 64-bit; the clamp keeps a value outside the int range from wrapping in
    // the cast.
    timeDachay = static_cast<int>(std::clamp<std::int64_t>(countdown_.elapsed(now), INT_MIN, INT_MAX));
    timeClock = static_cast<int>(countdown_.timeLeft(now));
    if (spThucan) spThucan->setActive(true);
    // Stepped at once, so an animal whose time ran out while the game was closed shows its product
    // without first appearing to eat.
    chayPt();
}

void MouseDownConvat::update() {
    if (trangthai == Trangthai::phattrien) chayPt();
    // -1 means no wait is running. An animal collected at game time 40 leaves thuhoach on the
    // first frame at or after 41, and bags over it are ignored until then.
    if (hungryAt_ >= 0 && lark::Time::time() >= hungryAt_) {
        hungryAt_ = -1;
        trangthai = Trangthai::null;
    }
    if (textUntil_ >= 0 && lark::Time::time() >= textUntil_) {
        textUntil_ = -1;
        checkShowText = false;
    }
}

void MouseDownConvat::chayPt() {
    if (trangthai != Trangthai::phattrien) return;
    // The stored stamp is the truth: a sleeping computer or a pill is right at the next step.
    timeClock = static_cast<int>(countdown_.timeLeft());
    if (timeClock > 0) {
        setAnimation("eat");
        return;
    }
    timeClock = 0;
    setAnimation("stand");
    if (spThucan) spThucan->setActive(false);
    // This flag allows one collection. The state alone would not do, as it stays thuhoach for a
    // second after the product is taken.
    checkThuhoach = true;
    trangthai = Trangthai::thuhoach;
    if (objhothuhoach) objhothuhoach->setActive(true);
}

int MouseDownConvat::getKcpt() {
    return countdown_.kcpt(kcpt, Countdown::now());
}

void MouseDownConvat::buyKcpt() {
    // The popup outlives the countdown by up to 3 s; a product already waiting costs nothing more.
    if (trangthai != Trangthai::phattrien) return;
    if (!payKcpt(gameObject()->transform().position())) return;
    // Only the stored record changes here; convatPt reloads it, so the product can show within
    // this same call.
    rules().finishNow(idLuoi, idConvat);
    convatPt();
}

void MouseDownConvat::speedTime() {
    if (trangthai != Trangthai::phattrien || !prefs()) return;
    // The cut goes into the stored stamp, so the next step and a restart both keep it.
    rules().speedTime(idLuoi, idConvat, timept);
    convatPt();
}

void MouseDownConvat::thuhoach() {
    PlayerPrefsController* p = prefs();
    Farm* f = farm();
    LivestockHub* livestock = LivestockHub::current;
    if (!p || !f || !livestock || !checkThuhoach) return;
    // Cleared before anything is given, so another tap during the one-second wait collects
    // nothing.
    checkThuhoach = false;
    delayTrangthai();
    if (objhothuhoach) objhothuhoach->setActive(false);
    livestock->mouseDownConvat = this;
    f->playEff(1, gameObject()->transform().position());
    f->_sinhObjThuhoach(gameObject(), idSP, "convat");
    rules().thuhoach(idLuoi, idConvat);
    p->addKho(idSP, 1);
}

void MouseDownConvat::delayTrangthai() {
    hungryAt_ = lark::Time::time() + 1;
}

void MouseDownConvat::changeConvat(int idluoicu, int idluoimoi) {
    if (!prefs() || idluoicu == idluoimoi) return;
    // The saved record moves while both ids are known; from then on reads and writes use the new
    // pen's id.
    rules().changeConvat(idluoicu, idluoimoi, idConvat);
    idLuoi = idluoimoi;
}

void MouseDownConvat::onMouseDown() {
    WorldTap::touchDown(mouseTime, vitricu);
}

void MouseDownConvat::onMouseUp() {
    if (!WorldTap::touchUp(mouseTime, vitricu)) return;
    LivestockHub* livestock = LivestockHub::current;
    FieldHub* field = FieldHub::current;
    if (!livestock || !field) return;
    playSoundAnimal();
    livestock->mouseDownConvat = this;
    // A just collected animal is still in thuhoach but has checkThuhoach false, so its tap falls
    // through to the feed popup, as for a hungry one.
    if (trangthai == Trangthai::phattrien) {
        checkThuhoach = false;
        field->timeptConvat = timept;
        field->nameConvat = Until::checkLanguage() ? nameV : nameE;
        field->showCanvasTime(gameObject(), timeClock, true);
    } else if (trangthai == Trangthai::thuhoach && checkThuhoach) {
        thuhoach();
    } else if (chuongController) {
        chuongController->showCanvasTA();
    }
}

}  // namespace lm
