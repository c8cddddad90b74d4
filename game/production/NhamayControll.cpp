/*
 * Runs one factory in the scene: counts its head good down, shows finished goods as a bubble and
 * hands them to the warehouse. FactoryQueue decides over the stored save what is finished;
 * listMake, listthuhoach, timeClock and held_ are working copies. update steps chayPtSP, which
 * calls finishHead for a due good, and ptSanpham sets up the next one. Both forms of thuhoach free
 * room in the finished list and then release a held good.
 */
#include "game/production/NhamayControll.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Countdown.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/production/FactoryQueue.h"
#include "game/production/LoadDialogNhamay.h"
#include "game/production/PanelParts.h"
#include "game/production/ProductionHub.h"
#include "game/production/SPChothuhoach.h"
#include "game/save/PlayerPrefsController.h"
#include "game/ui/WorldTap.h"

namespace lm {

using panel::itemOf;
using panel::lockOf;
using panel::setActive;
using panel::setDropEnabled;

namespace {

constexpr int dialogNhamay = 3;
constexpr int effHarvest = 1;

// An empty picture hides the slot's item. That visibility also serves as the occupied mark
// checkMake looks at when it seeks a free slot.
void setSlotGood(lark::GameObject* slot, const std::string& picture) {
    lark::GameObject* img = itemOf(slot);
    if (!img) return;
    if (auto* i = img->getComponent<lark::Image>()) i->picture = picture;
    img->setActive(!picture.empty());
}

}  // namespace

const std::string& NhamayControll::tagNhamay() const {
    return gameObject()->tag();
}

void NhamayControll::start() {
    locatePanel();
    if (PlayerPrefsController* p = prefs()) {
        listthuhoach = p->getListThuhoach(tagNhamay(), idLuoi);
        if (!listthuhoach.empty()) sinhObjChothuhoach();
    }
    loadListMake();
    PlayerPrefsController* p = prefs();
    Farm* f = farm();
    if (f && p && p->checkHuongdan() && p->getBuocHuongdan() == 5 && !PlayerPrefsController::tutCompleted()) {
        lark::Vec3 at = position();
        f->sinhHand(4, {at.x, at.y + 0.5f, at.z});
    }
}

// Copies the handles of the panel this factory draws into. When the hub or the panel index is
// absent, panelSX stays as it was, and openDialog tries again.
void NhamayControll::locatePanel() {
    ProductionHub* production = ProductionHub::current;
    LoadDialogNhamay* d =
        production && idPanelNhamay >= 0 && idPanelNhamay < static_cast<int>(production->panelsNhamay.size())
            ? production->panelsNhamay[idPanelNhamay].get()
            : nullptr;
    if (!d) {
        std::cerr << "factory " << tagNhamay() << " " << idLuoi << ": the factory dialog has no panel "
                  << idPanelNhamay << "\n";
        return;
    }
    panelSX = d;
    objMake = d->itemDangsx;
    btnLock = d->btnLock;
    txtTime = d->txtTime;
    txtDiamod = d->txtDiamod;
    icon = d->icon;
    imgLoad = d->imgLoad;
    objTimeLoad = d->objTimeLoad;
    btnBuy = d->btnBuy;
}

// A panel can serve several factories, and openDialog names the one it shows. Without this test a
// factory counting in the background would overwrite the goods of the one on view.
bool NhamayControll::drawsPanel() const {
    return panelSX && Until::nhamayControll.get() == this;
}

const NongSan* NhamayControll::record(int idsp) const {
    Farm* f = farm();
    return f ? f->item(idsp) : nullptr;
}

lark::Vec3 NhamayControll::position() const {
    return transform().position();
}

void NhamayControll::setRun(bool on) {
    if (auto* anim = gameObject()->getComponent<lark::Animator>()) anim->setBool("run", on);
}

void NhamayControll::showHead(bool on) {
    if (!drawsPanel()) return;
    if (icon) icon->gameObject()->setActive(on);
    setActive(objTimeLoad.get(), on);
    setActive(btnBuy.get(), on);
}

// Builds a fresh view over the stored queue for one use. The store is dereferenced without a test,
// so callers check prefs() first. The callback holds a plain farm pointer, so the result should
// not be kept across frames.
FactoryQueue NhamayControll::queue() const {
    Farm* f = farm();
    return FactoryQueue(*prefs(), lark::Engine::instance()->clock(), tagNhamay(), idLuoi, [f](int idsp) {
        const NongSan* rec = f ? f->item(idsp) : nullptr;
        return rec ? rec->timept : 0;
    });
}

// Brings the scene in line with the stored queue: goods finished since the last stamp become a
// bubble, and the head, if one is left, is drawn and counted down.
void NhamayControll::loadListMake() {
    if (!prefs()) return;
    // Every good whose end has passed is finished, as long as the finished list has room; a finished good
    // that finds it full stays at the head until goods are taken.
    FactoryQueue::CatchUp done = queue().catchUp();
    vpDahoanthanh = done.finished;
    held_ = done.held;
    listMake = queue().listMake();
    for (int g : vpDahoanthanh) sinhthuhoach(g);
    if (listMake.empty()) {
        showHead(false);
        drawWaitingGoods();
        return;
    }
    ptSanpham(listMake.front());
    drawWaitingGoods();
}

void NhamayControll::sinhthuhoach(int g) {
    (void)g;
    checkThuhoach = true;
    trangthai = Trangthai::thuhoach;
    sinhObjChothuhoach();
    loadNextItemMake();
}

int NhamayControll::remainingOfHead() const {
    // A stamp in the future (the clock was set back) counts as due.
    return prefs() ? static_cast<int>(queue().head().timeLeft()) : 0;
}

// Sets up the head good and starts its countdown. The fields are filled before startCountdown
// because the first step runs inside that call and already works with them.
void NhamayControll::ptSanpham(int idsp) {
    idSP = idsp;
    const NongSan* rec = record(idsp);
    timeSP = rec ? rec->timept : 0;
    if (drawsPanel()) {
        if (icon && rec) {
            // The display's frame sizes the picture, keeping its proportions.
            icon->picture = rec->iconMake;
        }
        if (txtTime) txtTime->setText(getFormatTime(timeSP));
    }
    showHead(true);
    PlayerPrefsController* p = prefs();
    timeStart = p ? p->getTimeStartSP(tagNhamay(), idLuoi) : 0;
    timeDachay = static_cast<int>(
        std::clamp<std::int64_t>(Countdown(timeStart, timeSP).elapsed(Countdown::now()), INT_MIN, INT_MAX));
    timeClock = remainingOfHead();
    startCountdown();
}

void NhamayControll::startCountdown() {
    if (ticking_) return;
    // Set before the call: when that first step finishes a good, finishHead reaches startCountdown
    // again through ptSanpham, and the flag turns it back so the loop in chayPtSP carries on
    // instead of nesting.
    ticking_ = true;
    // Its first step runs at once and may already end it.
    chayPtSP(idSP);
}

void NhamayControll::stopCountdown() {
    ticking_ = false;
}

// A hand-out cut short never reaches its own clearing of the flag, and while the flag is set both
// forms of thuhoach refuse to collect.
void NhamayControll::onDisable() {
    // The engine stops an inactive object's routines; the countdown goes on from the stamp when shown.
    handingOut_ = false;
}

void NhamayControll::update() {
    if (!ticking_) return;
    // The countdown moves in whole seconds, so one step a second reads the queue; a second step in the
    // same second could only find what the first found.
    const std::int64_t now = Countdown::now();
    if (now == steppedAt_) return;
    steppedAt_ = now;
    chayPtSP(idSP);
}

// One step of the countdown. After finishing a due head the loop looks at the next good: if that
// takes 60 seconds it reads 60, marks the factory as running and returns with ticking_ still set.
// An empty queue or a held good ends the ticking until startCountdown is called again.
void NhamayControll::chayPtSP(int id) {
    (void)id;
    while (ticking_) {
        if (listMake.empty()) break;
        // Every step works from the stored stamp, so a computer that slept keeps the right time.
        int before = timeClock;
        timeClock = remainingOfHead();
        if (timeClock < 1) {
            if (finishHead()) continue;
            break;
        }
        if (trangthai != Trangthai::phattrien) {
            trangthai = Trangthai::phattrien;
            setRun(true);
        }
        if (timeClock != before && drawsPanel() && panelSX->gameObject()->activeInHierarchy())
            panelSX->demthoigian();
        return;
    }
    ticking_ = false;
}

// Returns true only when another good is now at the head to count down. The ready state is set
// before the queue is asked, since a held good is ready too.
bool NhamayControll::finishHead() {
    if (!prefs() || listMake.empty()) return false;
    trangthai = Trangthai::thuhoach;
    setRun(false);
    checkThuhoach = true;
    if (!queue().finishHead()) {
        // No room: the good stays finished at the head; the bubble's goods free room when taken.
        held_ = true;
        timeClock = 0;
        if (drawsPanel() && panelSX->gameObject()->activeInHierarchy()) panelSX->demthoigian();
        return false;
    }
    held_ = false;
    sinhObjChothuhoach();
    loadNextItemMake();
    if (listMake.empty()) {
        showHead(false);
        return false;
    }
    ptSanpham(listMake.front());
    return true;
}

// Updates the record without making a bubble, which lets handOut use it while goods are still
// being handed out.
bool NhamayControll::releaseHeldRecord() {
    if (!held_ || !prefs() || !queue().releaseHeld()) return false;
    held_ = false;
    listMake = queue().listMake();
    return true;
}

void NhamayControll::releaseHeld() {
    if (!releaseHeldRecord()) return;
    checkThuhoach = true;
    trangthai = Trangthai::thuhoach;
    sinhObjChothuhoach();
    loadListMake();
}

void NhamayControll::loadNextItemMake() {
    if (PlayerPrefsController* p = prefs()) listMake = p->getListMake(tagNhamay(), idLuoi);
    if (listMake.empty()) showHead(false);
    drawWaitingGoods();
}

void NhamayControll::drawWaitingGoods() {
    if (!drawsPanel()) return;
    PlayerPrefsController* p = prefs();
    // Entry 0 is the head, drawn elsewhere, so the slots begin at entry 1. A queue of 5, 8, 9 with
    // two slots open shows 8 and 9; with one open it shows only 8.
    std::size_t next = 1;
    for (int k = 0; k < 3; ++k) {
        lark::GameObject* slot = btnLock[k].get();
        bool open = p && p->getOsx(tagNhamay(), idLuoi, k) == 1;
        if (!open) {
            // A locked slot shows no good and takes no drop; goods queued before stay hidden.
            setSlotGood(slot, "");
            setDropEnabled(slot, false);
            continue;
        }
        if (next < listMake.size()) {
            const NongSan* rec = record(listMake[next++]);
            setSlotGood(slot, rec ? rec->iconMake : "");
            setDropEnabled(slot, false);
        } else {
            setSlotGood(slot, "");
            setDropEnabled(slot, true);
        }
    }
}

// Expects the new good to be in the stored queue already. A queue of one starts at once; otherwise
// the picture goes into the first slot that is neither locked nor occupied.
void NhamayControll::checkMake(const std::string& ic) {
    PlayerPrefsController* p = prefs();
    if (!p) return;
    listMake = p->getListMake(tagNhamay(), idLuoi);
    if (listMake.empty()) return;
    if (listMake.size() == 1) {
        // The factory was idle: the good starts now.
        queue().startIfIdle();
        ptSanpham(listMake.front());
        return;
    }
    for (auto& slot : btnLock) {
        lark::GameObject* img = itemOf(slot.get());
        lark::GameObject* lock = lockOf(slot.get());
        if (!img || !lock || lock->activeSelf() || img->activeSelf()) continue;
        setSlotGood(slot.get(), ic);
        setDropEnabled(slot.get(), false);
        break;
    }
}

void NhamayControll::sinhObjChothuhoach() {
    if (objchothuhoach) lark::destroy(objchothuhoach.get());
    objchothuhoach.reset();
    if (!objChothuhoach) return;
    lark::GameObject* bubble = lark::instantiate(objChothuhoach, position(), gameObject());
    if (!bubble) return;
    objchothuhoach = bubble;
    if (auto* sp = bubble->getComponent<SPChothuhoach>()) {
        sp->idNhamay = idLuoi;
        sp->tagNhamay = tagNhamay();
        sp->bind(this);
        sp->load();
    }
}

int NhamayControll::getKcpt() {
    const NongSan* rec = record(idSP);
    return Countdown::kcptFor(timeSP, timeClock, rec ? rec->kcpt : 1);
}

void NhamayControll::btnBuyKcpt() {
    PlayerPrefsController* p = prefs();
    Farm* f = farm();
    if (!p || !f || listMake.empty()) return;
    int price = getKcpt();
    if (p->getDiamod() < price) {
        f->showObjText(Until::centerCamera(), Until::text("Không đủ kim cương", "Not enough diamond"), true);
        return;
    }
    p->exceptDiamod(price);
    f->loadUIMain();
    queue().speedUp();
    timeClock = 0;
    // startCountdown returns at once while ticking_ is set, so the countdown is stopped first; the
    // new start then takes its first step, with the good now due, in this same call.
    stopCountdown();
    startCountdown();
    loadListMake();
}

// Goods from idStarTA to idEndTA, both included, go into the warehouse 4 at a time and the rest 1.
int NhamayControll::unitsOf(int idsp) const {
    Farm* f = farm();
    bool feed = f && idsp >= f->idStarTA && idsp <= f->idEndTA;
    return feed ? 4 : 1;
}

// Collects one good from the bubble. Refused during a hand-out, which takes goods from the same
// stored list by position.
void NhamayControll::thuhoach(int id) {
    PlayerPrefsController* p = prefs();
    Farm* f = farm();
    if (!objchothuhoach || !p || !f || handingOut_) return;
    if (auto* sp = objchothuhoach->getComponent<SPChothuhoach>()) sp->hideGood(id);
    int good = queue().thuhoach(id);
    if (good == 0) return;
    f->playEff(effHarvest, position());
    f->_sinhObjThuhoach(gameObject(), good, "nhamay");
    p->addKho(good, unitsOf(good));
    listthuhoach = queue().listThuhoach();
    if (listthuhoach.empty()) {
        lark::destroy(objchothuhoach.get());
        objchothuhoach.reset();
    } else if (auto* sp = objchothuhoach->getComponent<SPChothuhoach>()) {
        // The goods left close up, so each button again stands for the stored good at its place.
        sp->load();
    }
    // With four goods finished and a fifth held, taking one leaves three; the held one then makes
    // four again and the next good starts now.
    releaseHeld();
}

// Collects the waiting goods one after another. The bubble goes first and the number is fixed
// here, so goods still in the list after the hand-out get a new bubble.
void NhamayControll::thuhoach() {
    PlayerPrefsController* p = prefs();
    if (!p || handingOut_) return;
    if (objchothuhoach) lark::destroy(objchothuhoach.get());
    objchothuhoach.reset();
    listthuhoach = p->getListThuhoach(tagNhamay(), idLuoi);
    checkThuhoach = false;
    if (!listthuhoach.empty()) startCoroutine(handOut(static_cast<int>(listthuhoach.size())));
}

lark::Task NhamayControll::handOut(int count) {
    handingOut_ = true;
    for (;;) {
        // Works from the last position down: a count of 3 takes 2, 1 and 0, so a removal does not
        // shift those still to come. One more pass after the last good ends the loop.
        --count;
        PlayerPrefsController* p = prefs();
        if (count < 0) {
            vpDahoanthanh.clear();
            break;
        }
        if (p) {
            // Taken out of the stored list in the same step, so a restart neither repeats nor loses it;
            // goods that finish meanwhile sit after the ones being handed out and stay.
            if (int good = queue().thuhoach(count)) {
                // Read each step: the farm may be gone after a wait.
                if (Farm* f = farm()) {
                    f->playEff(effHarvest, position());
                    f->_sinhObjThuhoach(gameObject(), good, "nhamay");
                }
                p->addKho(good, unitsOf(good));
            }
            // That made room: a held good is recorded finished and the next good starts in this step,
            // so a quit during the hand-out never dates it from the held good's end.
            if (releaseHeldRecord()) loadListMake();
        }
        co_await lark::wait(0.3);
    }
    handingOut_ = false;
    PlayerPrefsController* p = prefs();
    listthuhoach = p ? p->getListThuhoach(tagNhamay(), idLuoi) : std::vector<int>{};
    if (!listthuhoach.empty()) {
        checkThuhoach = true;
        sinhObjChothuhoach();
    }
    releaseHeld();
}

// Carries open slots over from one cell id to another; slots that are not open are left alone. The
// ids are expected to differ, since equal ones would get the 0 last.
void NhamayControll::changeNhamay(int idluoicu, int idluoimoi) {
    PlayerPrefsController* p = prefs();
    if (!p) return;
    for (int k = 0; k < 3; ++k) {
        if (p->getOsx(tagNhamay(), idluoicu, k) != 1) continue;
        p->themOsx(tagNhamay(), idluoimoi, k, 1);
        p->themOsx(tagNhamay(), idluoicu, k, 0);
    }
}

// 125 gives 2:05, 120 gives 2:00 and 45 gives 45; with hours nothing is padded, so 3725 gives
// 1:2:5.
std::string NhamayControll::getFormatTime(int time) {
    int h = time / 3600, m = (time % 3600) / 60, s = time % 60;
    if (h > 0) return std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(s);
    if (m <= 0) return std::to_string(s);
    if (s <= 0) return std::to_string(m) + ":00";
    if (s <= 9) return std::to_string(m) + ":0" + std::to_string(s);
    return std::to_string(m) + ":" + std::to_string(s);
}

void NhamayControll::onMouseDown() {
    WorldTap::touchDown(mouseTime, vitricu);
}

// During the tutorial a tap counts only at step 6, which it moves on to 7. Otherwise a tap
// collects when goods are waiting and marked ready, and opens the dialog when not.
void NhamayControll::onMouseUp() {
    if (!WorldTap::touchUp(mouseTime, vitricu)) return;
    PlayerPrefsController* p = prefs();
    Farm* f = farm();
    if (!p || !f) return;
    if (p->checkHuongdan()) {
        if (p->getBuocHuongdan() != 6) return;
        f->destroyHand();
        p->setBuocHuongdan(7);
        f->activeHandMap(3);
        openDialog();
        return;
    }
    if (!p->getListThuhoach(tagNhamay(), idLuoi).empty() && checkThuhoach) {
        thuhoach();
        return;
    }
    openDialog();
}

void NhamayControll::openDialog() {
    Farm* f = farm();
    if (!f) return;
    if (!panelSX) locatePanel();
    Until::idNhamayClick = idLuoi;
    Until::tagNhamayClick = tagNhamay();
    // Set before loadListMake below, whose drawing drawsPanel would otherwise refuse.
    Until::nhamayControll = this;
    f->_showDialog(dialogNhamay, idPanelNhamay);
    Until::showPanel = true;
    if (LoadDialogNhamay* d = panelSX.get()) {
        d->nhamayControll = this;
        d->idNhamay = idLuoi;
        d->tagNhamay = tagNhamay();
        d->loadDefault();
        d->loadBtnLock();
        d->loadVideoRecipes();
        d->chayDongho();
    }
    loadListMake();
    // ptSanpham wrote the full time and showHead turned the speed-up button on; this puts in the
    // time left and hides the button for a held good.
    if (LoadDialogNhamay* d = panelSX.get()) d->demthoigian();
}

void NhamayControll::describe(nlohmann::json& out) const {
    out["idLuoi"] = idLuoi;
    out["idPanelNhamay"] = idPanelNhamay;
    out["listMake"] = listMake;
    out["listthuhoach"] = listthuhoach;
    out["idSP"] = idSP;
    out["timeSP"] = timeSP;
    out["timeClock"] = timeClock;
    out["trangthai"] = nameOf(trangthai);
    out["checkThuhoach"] = checkThuhoach;
    out["held"] = held_;
}

}  // namespace lm
