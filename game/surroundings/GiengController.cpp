/*
 * Runs a well in the scene. ptGieng loads the stored stamp into a countdown, update steps it
 * through chayPtGieng until the time is out and the bubble appears, and thuhoach collects.
 * Collecting stamps the next cycle and sets two timers that update serves. The cycle lives in the
 * stored stamp and so goes on while the game is closed, whereas the timers are in game time and
 * end with the session.
 */
#include "game/surroundings/GiengController.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "game/content/NongSan.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/field/FieldHub.h"
#include "game/livestock/MouseDownObjThuhoach.h"
#include "game/save/PlayerPrefsController.h"
#include "game/surroundings/SurroundingsHub.h"
#include "game/ui/WorldTap.h"

namespace lm {

// prefs() is dereferenced unchecked, so it must be non-null at the call.
GiengRules GiengController::rules() const {
    return GiengRules(*prefs(), lark::Engine::instance()->clock());
}

void GiengController::start() {
    // The stamp of a new well has to be written before ptGieng reads it, or the countdown would
    // run from the cell's former value.
    if (checkInstanceObj && prefs()) rules().startCycle(idgieng);
    checkInstanceObj = false;
    ptGieng();
}

void GiengController::describe(nlohmann::json& out) const {
    out["idgieng"] = idgieng;
    out["idSp"] = idSp;
    out["trangthai"] = nameOf(trangthai);
    out["timeClock"] = timeClock;
    out["checkThuhoach"] = checkThuhoach;
}

int GiengController::cycleTime() const {
    Farm* f = farm();
    const NongSan* rec = f ? f->item(idSp) : nullptr;
    return rec ? rec->timept : 0;
}

// Rebuilds everything from the stored stamp, so it must follow each change of that stamp that
// should show. The state is reset to growing, and the step at the end turns it ready at once if
// the time is already over, as for a well that filled while the game was closed.
void GiengController::ptGieng() {
    PlayerPrefsController* p = prefs();
    timeStart = p ? p->getTimeStarGieng(idgieng) : 0;
    countdown_ = Countdown(timeStart, cycleTime());
    std::int64_t now = Countdown::now();
    // The elapsed time is 64-bit and may not fit the int field, hence the clamp before the cast.
    timeDachay = static_cast<int>(std::clamp<std::int64_t>(countdown_.elapsed(now), INT_MIN, INT_MAX));
    timeClock = static_cast<int>(countdown_.timeLeft(now));
    trangthai = Trangthai::phattrien;
    checkThuhoach = true;
    chayPtGieng();
}

void GiengController::update() {
    double t = lark::Time::time();
    // In both timers -1 means nothing is pending.
    if (luckAt_ >= 0 && t >= luckAt_) {
        luckAt_ = -1;
        if (lark::Engine::instance()->random().range(1, 3) == 2) yield();
    }
    // A collected well stands still until its timer is due. ptGieng then reads the stamp written
    // at the collection, so the 1.5 s of waiting already count towards the new cycle.
    if (nextCycleAt_ >= 0) {
        if (t < nextCycleAt_) return;
        nextCycleAt_ = -1;
        ptGieng();
    }
    chayPtGieng();
}

void GiengController::chayPtGieng() {
    if (trangthai != Trangthai::phattrien || nextCycleAt_ >= 0) return;
    timeClock = static_cast<int>(countdown_.timeLeft());
    if (timeClock > 0) return;
    timeClock = 0;
    checkThuhoach = true;
    // Leaving the growing state makes the guard above stop further steps, so the bubble is made
    // once a cycle.
    trangthai = Trangthai::thuhoach;
    sinhObjChothuhoach();
}

void GiengController::sinhObjChothuhoach() {
    // The old bubble goes first, so a repeated call never leaves two on the well.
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
    // The state stays ready until the next cycle shows, so checkThuhoach is what keeps a second
    // tap in that time from collecting again.
    if (trangthai != Trangthai::thuhoach || !checkThuhoach) return;
    if (objchothuhoach) lark::destroy(objchothuhoach.get());
    objchothuhoach.reset();
    checkThuhoach = false;
    delayRandomItem();
}

void GiengController::yield() {
    Farm* f = farm();
    PlayerPrefsController* p = prefs();
    if (!f || !p) return;
    f->playEff(1, gameObject()->transform().position());
    f->_sinhObjThuhoach(gameObject(), idSp, "nhamay");
    p->addKho(idSp, 2);
}

void GiengController::delayRandomItem() {
    if (!prefs()) return;
    yield();
    // The next cycle is dated with the gift, so a quit in the next 1.5 s cannot give it again.
    rules().startCycle(idgieng);
    double t = lark::Time::time();
    // The draw comes before the new cycle shows: collected at 10 s, it falls at 11 s and the cycle
    // appears at 11.5 s.
    luckAt_ = t + 1;
    nextCycleAt_ = t + 1.5;
}

int GiengController::getKcpt() {
    Farm* f = farm();
    const NongSan* rec = f ? f->item(idSp) : nullptr;
    return countdown_.kcpt(rec ? rec->kcpt : 0, Countdown::now());
}

void GiengController::buyKcpt() {
    if (trangthai != Trangthai::phattrien) return;
    // The stamp is changed only once the payment has gone through; ptGieng then finds the cycle
    // over and shows the bubble.
    if (!payKcpt(gameObject()->transform().position())) return;
    rules().finishNow(idgieng);
    ptGieng();
}

void GiengController::speedTime() {
    if (trangthai != Trangthai::phattrien || !prefs()) return;
    rules().speedTime(idgieng, cycleTime());
    ptGieng();
}

void GiengController::changePosition(int idluoicu, int idluoimoi) {
    if (!prefs() || idluoicu == idluoimoi) return;
    rules().changePosition(idluoicu, idluoimoi);
    // The stamp moves unchanged, so the running countdown needs no reload.
    idgieng = idluoimoi;
}

void GiengController::onMouseDown() {
    WorldTap::touchDown(mouseTime, vitricu);
}

void GiengController::onMouseUp() {
    if (!WorldTap::touchUp(mouseTime, vitricu)) return;
    SurroundingsHub* surroundings = SurroundingsHub::current;
    FieldHub* field = FieldHub::current;
    if (!surroundings || !field) return;
    surroundings->giengController = this;
    // Just after a collection neither branch applies: the state is still ready but checkThuhoach
    // is false, and the tap does nothing more.
    if (trangthai == Trangthai::phattrien) {
        field->nameConvat = Until::text("Giếng nước", "Wells");
        field->showCanvasTime(gameObject(), timeClock, true);
    } else if (trangthai == Trangthai::thuhoach && checkThuhoach) {
        thuhoach();
    }
}

}  // namespace lm
