/*
 * Runs one farm plot through its states: empty, growing, ripe and, for a fruit tree, waiting for
 * water or withered. start() restores the saved crop; after that, tool contacts in onTriggerStay()
 * and taps in tap() change the state, while update() steps the two countdowns. Both countdowns are
 * recomputed from start stamps kept in the save store, so a stamp is written before caypt() or
 * chayCayheo() reads it back. A harvested tree keeps its place and goes round between waiting and
 * growth until it withers and is dug out; other crops leave the plot empty.
 */
#include "game/field/OdatControll.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iostream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "game/content/NongSan.h"
#include "game/core/Countdown.h"
#include "game/core/Farm.h"
#include "game/core/TouchCamera.h"
#include "game/core/Until.h"
#include "game/field/FieldHub.h"
#include "game/field/FieldTutorial.h"
#include "game/field/HatgiongForllow.h"
#include "game/field/MouseDownTuoinuoc.h"
#include "game/save/PlayerPrefsController.h"
#include "game/ui/PictureParts.h"
#include "game/ui/WorldTap.h"

namespace lm {

namespace {

// picture() returns a reference, so a plot without a renderer needs a string that outlives the
// call.
const std::string noPicture;

}  // namespace

void OdatControll::awake() {
    animOdat = gameObject()->getComponent<lark::Animator>();
    audio = gameObject()->getComponent<lark::AudioSource>();
}

void OdatControll::start() {
    loadCay();
    startCoroutine(delayCheckHuongdan());
    if (!isTree() && boxClick) boxClick->setEnabled(false);
}

void OdatControll::update() {
    double now = lark::Time::time();
    // The next mark counts from now, so missed seconds are not made up one by one. After 40
    // seconds without frames a single step is enough, because readGrowthClock() recomputes the
    // time left from the stamp.
    if (growth_ && now >= nextGrowthStep_) {
        nextGrowthStep_ = now + 1;
        readGrowthClock();
        chayCaypt(idCay);
    }
    // The time left is tested before it is read anew: the step that first reads 0 still reaches
    // chaycayheo(), which withers the tree, and the step after that one ends the countdown.
    if (withering_ && now >= nextWitherStep_) {
        nextWitherStep_ = now + 1;
        if (timeClockHeo <= 0 || !chayheo) {
            withering_ = false;
        } else {
            readWitherClock();
            chaycayheo();
        }
    }
}

void OdatControll::describe(nlohmann::json& out) const {
    out["loodat"] = loodat;
    out["idOdat"] = idOdat;
    out["ttodat"] = nameOf(ttodat);
    out["idCay"] = idCay;
    out["timeClock"] = timeClock;
    out["timeClockHeo"] = timeClockHeo;
    out["picture"] = picture();
}

const char* nameOf(Ttodat t) {
    switch (t) {
        case Ttodat::caypt:
            return "caypt";
        case Ttodat::thuhoach:
            return "thuhoach";
        case Ttodat::tuoinuoc:
            return "tuoinuoc";
        case Ttodat::cayheo:
            return "cayheo";
        case Ttodat::null:
            break;
    }
    return "null";
}

std::ostream& operator<<(std::ostream& out, Ttodat t) {
    return out << nameOf(t);
}

bool OdatControll::isTree() const {
    return gameObject()->compareTag("odat3");
}

const std::string& OdatControll::picture() const {
    return anhCay ? anhCay->picture : noPicture;
}

lark::Vec3 OdatControll::position() const {
    return gameObject()->transform().position();
}

const NongSan* OdatControll::cropRecord(int id, const char* what) const {
    Farm* f = farm();
    // The range test comes before the indexing, so a negative or too large id does not touch the
    // array. The result points into the farm's catalogue and is not the caller's to free.
    const NongSan* rec = f && id >= 0 && id < f->catalogueSize() ? &f->dataNongSan.data[id] : nullptr;
    if (!rec || rec->caytrong.empty()) {
        std::cerr << "plot " << loodat << " " << idOdat << ": " << what << " item " << id
                  << " is no crop of the catalogue; the plot is left as it is\n";
        return nullptr;
    }
    return rec;
}

void OdatControll::setPicture(const std::string& pic) {
    if (anhCay) anhCay->picture = pic;
}

void OdatControll::showCrop(const std::string& pic) {
    setPicture(pic);
    if (animOdat) animOdat->setBool("trongcay", true);
}

void OdatControll::loadCay() {
    PlayerPrefsController* p = prefs();
    if (!p || !p->checkCayTrenodat(loodat, idOdat)) return;
    int id = p->getIdcay(loodat, idOdat);
    // A damaged save may name an id the catalogue does not have: the plot stays empty and plantable.
    const NongSan* rec = cropRecord(id, "the saved crop");
    if (!rec) return;
    idCay = id;
    caytrong = rec->caytrong;
    if (isTree()) {
        showCrop(p->getCayllLon(loodat, idOdat) ? caytrong.getSpGd4() : caytrong.getSpGd1());
        if (p->getTuoinuocCayll(loodat, idOdat)) {
            // The waiting state is set first because chayCayheo() may replace it at once: a tree
            // that dried out while the farm was closed becomes cayheo and gets the shovel bubble.
            // The water bubble is added only when that did not happen, and the return keeps
            // caypt() from starting growth.
            ttodat = Ttodat::tuoinuoc;
            chayCayheo();
            if (ttodat != Ttodat::cayheo) sinhObjTuoinuoc();
            return;
        }
    } else {
        showCrop(caytrong.getSpGd1());
    }
    caypt(idCay);
}

void OdatControll::trongcay(int id) {
    // Seed contact repeats while the tool stays over the plot; this test lets just the first one
    // plant and pay.
    if (ttodat != Ttodat::null) return;
    const NongSan* rec = cropRecord(id, "the seed");
    PlayerPrefsController* p = prefs();
    Farm* f = farm();
    if (!rec || !p || !f) return;
    if (p->getCoin() < rec->giamua) {
        f->showObjText(position(), Until::text("Không đủ vàng", "Not enough gold"), false);
        return;
    }
    idCay = id;
    caytrong = rec->caytrong;
    playAudio();
    spawnHatroi(rec->iconMake);
    showCrop(caytrong.getSpGd1());
    // The store must know the crop before caypt() runs, since caypt() takes the start stamp from
    // there.
    p->saveCayOdat(loodat, idOdat, id);
    p->exceptCoin(rec->giamua);
    f->loadUIMain();
    caypt(id);
}

void OdatControll::caypt(int id) {
    // A tree keeps its touch box during growth; another crop gets it back from showGrowthStage()
    // when ripe.
    if (boxClick) boxClick->setEnabled(isTree());
    const NongSan* rec = cropRecord(id, "the growing crop");
    timeCay = rec ? rec->timept : 0;
    ttodat = Ttodat::caypt;
    PlayerPrefsController* p = prefs();
    timeStart = p ? p->getTimeStarCay(loodat, idOdat) : 0;
    readGrowthClock();
    restartGrowthCountdown();
}

void OdatControll::readGrowthClock() {
    Countdown c(timeStart, timeCay);
    std::int64_t now = Countdown::now();
    timeDachay = static_cast<int>(std::clamp<std::int64_t>(c.elapsed(now), INT_MIN, INT_MAX));
    timeClock = static_cast<int>(c.timeLeft(now));
}

// Takes one step at once, so picture and state match the new clock without waiting a second. If
// the crop is already ripe, that step switches growth_ off again.
void OdatControll::restartGrowthCountdown() {
    // The frame steps it; starting again only moves its next step, so it never runs twice.
    growth_ = true;
    nextGrowthStep_ = lark::Time::time() + 1;
    chayCaypt(idCay);
}

void OdatControll::chayCaypt(int id) {
    (void)id;
    // Each step reads the wall clock through the stamp, so a sleep or a clock change shows within a second.
    showGrowthStage();
    if (timeClock <= 0) growth_ = false;
}

void OdatControll::showGrowthStage() {
    Farm* f = farm();
    // A clock at 0 ends here with the state thuhoach, which lets onTriggerStay() harvest. The
    // effect plays even if the ripe picture was already shown, unlike the stage changes below.
    if (timeClock <= 0) {
        const std::string& ripe = isTree() ? caytrong.getSpGd6() : caytrong.getSpGd4();
        if (picture() != ripe) setPicture(ripe);
        if (f) f->playEff(0, position());
        ttodat = Ttodat::thuhoach;
        if (boxClick) boxClick->setEnabled(true);
        return;
    }
    int T = timeCay;
    int R = timeClock;
    const std::string* pic = nullptr;
    if (!isTree()) {
        // Three stages of a third each. With T = 100, t is 33: gd1 while 67 or more seconds
        // remain, gd2 down to 34, gd3 below that.
        int t = T / 3;
        pic = R >= T - t ? &caytrong.gd1 : R >= T - 2 * t ? &caytrong.gd2 : &caytrong.gd3;
    } else if (PlayerPrefsController* p = prefs(); p && p->getCayllLon(loodat, idOdat)) {
        // A tree harvested before has two stages. With T = 101, half is 51: gd4 while 51 or more
        // seconds remain, then gd5.
        int half = T - T / 2;
        pic = R >= half ? &caytrong.gd4 : &caytrong.gd5;
    } else {
        // A young tree passes five stages. With T = 100, f is 20: gd1 down to 80 seconds left, gd2
        // to 60, gd3 to 40, gd4 to 20, then gd5. Inside this branch f is the number, not the farm
        // pointer.
        int f = T / 5;
        pic = R >= T - f       ? &caytrong.gd1
              : R >= T - 2 * f ? &caytrong.gd2
              : R >= T - 3 * f ? &caytrong.gd3
              : R >= T - 4 * f ? &caytrong.gd4
                               : &caytrong.gd5;
    }
    if (picture() != *pic) {
        setPicture(*pic);
        if (f) f->playEff(0, position());
    }
}

int OdatControll::getKcpt() {
    Farm* f = farm();
    const NongSan* rec = f ? f->item(idCay) : nullptr;
    return kcptFor(timeCay, timeClock, rec ? rec->kcpt : 0);
}

void OdatControll::buyKcpt() {
    // The popup outlives the growth by up to 3 s; a crop that already ripened costs nothing more.
    if (ttodat != Ttodat::caypt) return;
    if (!payKcpt(position())) return;
    // The store gets stamp 0 and timeClock becomes 0, so the restart below ripens the crop within
    // this call and a later load finds the growth finished too.
    prefs()->setTimeStartCay(loodat, idOdat, 0);
    timeStart = 0;
    timeClock = 0;
    restartGrowthCountdown();
}

void OdatControll::speedTime() {
    if (ttodat != Ttodat::caypt) return;
    // The store keeps the cut too, so a restart does not give the paid-for time back.
    Countdown c(timeStart, timeCay);
    c.pill(Countdown::now());
    timeStart = Countdown::stored(c.start());
    if (PlayerPrefsController* p = prefs()) p->setTimeStartCay(loodat, idOdat, timeStart);
    // timeClock still holds the time from before the pill until this read; without it the restart
    // would show the old stage.
    readGrowthClock();
    restartGrowthCountdown();
}

void OdatControll::thuhoach() {
    PlayerPrefsController* p = prefs();
    Farm* f = farm();
    if (!p || !f) return;
    if (isTree()) {
        if (boxClick) boxClick->setEnabled(true);
        ttodat = Ttodat::tuoinuoc;
        // Clears the bubble now and brings the water bubble back after 5 seconds, by when the
        // waiting flag set below is in the store.
        destroyCanvastuoinuoc();
        showCrop(caytrong.getSpGd4());
        p->setTimeStartCay(loodat, idOdat, 0);
        p->setTuoinuocCayll(loodat, idOdat, 1);
        p->setCayllLon(loodat, idOdat, 1);
        p->addKho(idCay, 1);
        // chayCayheo() reads this stamp back, so it has to be stored first; withering counts from
        // the harvest.
        p->setTimeStartHeo(loodat, idOdat, Countdown::stored(Countdown::now()));
        chayCayheo();
    } else {
        // destroyCaytrong() leaves idCay alone, which the popup and the stock entry below still
        // need.
        destroyCaytrong();
        if (boxClick) boxClick->setEnabled(false);
        p->setTimeStartCay(loodat, idOdat, 0);
        p->removeCayOdat(loodat, idOdat);
    }
    f->playEff(1, position());
    f->_sinhObjThuhoach(gameObject(), idCay, "caytrong");
    p->addKho(idCay, 1);
}

void OdatControll::destroyCaytrong() {
    // An emptied plot must not ripen again from a countdown still pending.
    growth_ = false;
    ttodat = Ttodat::null;
    setPicture("");
}

void OdatControll::chayCayheo() {
    chayheo = true;
    PlayerPrefsController* p = prefs();
    timeStartHeo = p ? p->getTimeStartHeo(loodat, idOdat) : 0;
    readWitherClock();
    withering_ = true;
    nextWitherStep_ = lark::Time::time() + 1;
    chaycayheo();
}

void OdatControll::readWitherClock() {
    Farm* f = farm();
    const NongSan* rec = f ? f->item(idCay) : nullptr;
    int timept = rec ? rec->timept : 0;
    // The tree has half its growth time to get water: with timept 600 it withers after 300
    // seconds.
    Countdown c(timeStartHeo, timept / 2);
    std::int64_t now = Countdown::now();
    timeDachayHeo = static_cast<int>(std::clamp<std::int64_t>(c.elapsed(now), INT_MIN, INT_MAX));
    timeClockHeo = static_cast<int>(c.timeLeft(now));
}

void OdatControll::chaycayheo() {
    // The picture doubles as the mark that withering has been handled: once the withered one is
    // shown, another step at 0 adds no second shovel bubble.
    if (timeClockHeo <= 0 && picture() != caytrong.getSpGd7()) {
        ttodat = Ttodat::cayheo;
        if (PlayerPrefsController* p = prefs()) p->setCayheo(loodat, idOdat, 1);
        sinhObjXeng();
        setPicture(caytrong.getSpGd7());
    } else if (timeClockHeo > 0) {
        setPicture(caytrong.getSpGd4());
    }
}

void OdatControll::removeBubble() {
    if (tuoinuoc) lark::destroy(tuoinuoc.get());
    tuoinuoc.reset();
}

// A plot carries at most one bubble, so the old one goes first, even when no prefab is set for the
// new one. The new touch spot is pointed back at this plot and told whether it is the shovel.
void OdatControll::attachBubble(const lark::Prefab& bubble, bool shovel) {
    removeBubble();
    if (!bubble) return;
    lark::GameObject* b = lark::instantiate(bubble, position(), gameObject());
    if (!b) return;
    tuoinuoc = b;
    if (auto* m = b->getComponentInChildren<MouseDownTuoinuoc>(true)) {
        m->odatControll = this;
        m->checkXeng = shovel;
    }
}

void OdatControll::sinhObjTuoinuoc() {
    attachBubble(objChotuoinuoc, false);
}

void OdatControll::sinhObjXeng() {
    attachBubble(objXeng, true);
}

void OdatControll::destroyCanvastuoinuoc() {
    // A new call restarts the 5 seconds; without the stop, an older wait could bring the bubble
    // back early.
    if (bubbleDelay_) stopCoroutine(bubbleDelay_);
    bubbleDelay_ = startCoroutine(delayDestroyCanvastuoinuoc());
}

lark::Task OdatControll::delayDestroyCanvastuoinuoc() {
    removeBubble();
    co_await lark::wait(5);
    PlayerPrefsController* p = prefs();
    // Store and handle are tested after the wait because the tree may have been watered, or have
    // withered and received its shovel bubble, in between.
    if (p && p->getTuoinuocCayll(loodat, idOdat) && !tuoinuoc) sinhObjTuoinuoc();
    bubbleDelay_ = {};
}

void OdatControll::chotuoinuoc() {
    destroyCanvastuoinuoc();
    if (FieldHub* field = FieldHub::current) field->_sinhCanvasTuoinuoc(gameObject());
}

void OdatControll::tuoinuocphattrien() {
    PlayerPrefsController* p = prefs();
    Farm* f = farm();
    if (!p || !f) return;
    if (p->getVpKho(f->idBinhtuoinuoc) >= 1 && ttodat != Ttodat::cayheo) {
        removeBubble();
        ttodat = Ttodat::caypt;
        // Withering must stop before growth starts, or its next step would draw the waiting or
        // withered picture over the growing one.
        chayheo = false;
        withering_ = false;
        if (const NongSan* can = f->item(f->idBinhtuoinuoc)) spawnHatroi(can->iconMake);
        const NongSan* rec = f->item(idCay);
        int timept = rec ? rec->timept : 0;
        // Watering starts the regrowth a third of the way in: with timept 300 the stamp lies 100
        // seconds back and 200 seconds remain. caypt() reads it below.
        p->setTimeStartCay(loodat, idOdat, Countdown::stored(Countdown::now() - timept / 3));
        p->setTuoinuocCayll(loodat, idOdat, 0);
        caypt(idCay);
        p->removeVpKho(f->idBinhtuoinuoc, 1);
    } else {
        sinhObjTuoinuoc();
        f->showObjText(position(), Until::text("Không đủ nước tưới cây", "Not enough water to water plants"),
                       false);
    }
}

void OdatControll::xoaCayll() {
    // Taps and shovel contacts may repeat while the dig runs; one dig is enough.
    if (digging_) return;
    digging_ = true;
    removeBubble();
    if (PlayerPrefsController* p = prefs()) {
        p->setTimeStartCay(loodat, idOdat, 0);
        p->removeCayOdat(loodat, idOdat);
    }
    startCoroutine(delayXoacayll());
}

lark::Task OdatControll::delayXoacayll() {
    if (animXengxuc)
        if (lark::GameObject* anim = lark::instantiate(animXengxuc, position(), gameObject()))
            lark::destroy(anim, 2.2f);
    // The shovel object lives 2.2 seconds, so the plant disappears while it is still on screen.
    // The state does not return to null until destroyCaytrong() below, so trongcay() refuses seeds
    // during the dig.
    co_await lark::wait(2);
    PlayerPrefsController* p = prefs();
    if (isTree() && p) {
        p->setTuoinuocCayll(loodat, idOdat, 0);
        p->setCayllLon(loodat, idOdat, 0);
        p->setTimeStartHeo(loodat, idOdat, 0);
        p->setCayheo(loodat, idOdat, 0);
    }
    Farm* f = farm();
    if (f) f->playEff(1, position());
    timeClockHeo = -1;
    withering_ = false;
    chayheo = false;
    removeBubble();
    if (f) f->destroyHand();
    destroyCaytrong();
    digging_ = false;
}

// Contacts repeat as long as the can stays over the tree; the flag keeps them to one watering
// attempt in two seconds.
lark::Task OdatControll::delayVachamtuoicay() {
    vachamtuoicay = true;
    co_await lark::wait(2);
    vachamtuoicay = false;
}

lark::Task OdatControll::delayCheckHuongdan() {
    co_await lark::wait(0.5);
    PlayerPrefsController* p = prefs();
    if (p && p->checkHuongdan()) huongdan();
}

void OdatControll::playAudio() {
    if (!audio) return;
    if (PlayerPrefsController* p = prefs()) audio->volume = p->getVolume("sound");
    audio->play();
}

void OdatControll::spawnHatroi(const std::string& icon) {
    if (!objHatroi) return;
    lark::GameObject* fx = lark::instantiate(objHatroi, position());
    if (!fx) return;
    if (auto* parts = fx->getComponent<PictureParts>(); parts && parts->picture)
        parts->picture->picture = icon;
    lark::destroy(fx, 1.5f);
}

void OdatControll::onTriggerStay(lark::Collider2D& other) {
    lark::GameObject* tool = other.gameObject();
    if (!tool) return;
    const std::string& toolTag = tool->tag();
    const std::string& tag = gameObject()->tag();
    auto* follow = tool->getComponent<HatgiongForllow>();
    if (follow && ((toolTag == "hatgiong" && tag == "odat") || (toolTag == "hatgiong2" && tag == "odat2") ||
                   (toolTag == "hatgiong3" && tag == "odat3")))
        trongcay(follow->idHatgiong);
    FieldHub* field = FieldHub::current;
    if (tag == "odat3" && toolTag == "binhtuoinuoc" && !vachamtuoicay && follow) {
        // Can and shovel share the tag binhtuoinuoc; checkXoacay tells them apart.
        if (!follow->checkXoacay) {
            startCoroutine(delayVachamtuoicay());
            PlayerPrefsController* p = prefs();
            if (p && p->getTuoinuocCayll(loodat, idOdat) && !p->getCayheo(loodat, idOdat))
                tuoinuocphattrien();
        } else if (follow->odatXoacay.get() == this) {
            // Only the tree whose popup gave the shovel is dug out: a ripe tree the shovel passes over
            // becomes the touched plot, but is not the shovel's.
            if (auto* area = tool->getComponent<lark::CircleCollider2D>()) area->setEnabled(false);
            xoaCayll();
        }
    }
    if (ttodat == Ttodat::thuhoach && field) {
        // Set before thuhoach(), because the harvest popup takes the crop picture from
        // objOdatclick.
        field->objOdatclick = this;
        if ((toolTag == "luoiliem" && tag != "odat3") || (toolTag == "giothuhoach" && tag == "odat3"))
            thuhoach();
    }
}

void OdatControll::onMouseDown() {
    WorldTap::touchDown(mouseTime, vitricu);
}

void OdatControll::onMouseUp() {
    if (!WorldTap::touchUp(mouseTime, vitricu)) return;
    tap();
}

void OdatControll::tap() {
    PlayerPrefsController* p = prefs();
    FieldHub* field = FieldHub::current;
    if (!p || !field) return;
    const std::string& tag = gameObject()->tag();
    // Outside the tutorial the state picks the answer, and the touched plot is recorded first.
    // During the tutorial a tap counts at two steps only: on plot 2 at step 3, and on plots
    // numbered up to 2 at step 1.
    if (!p->checkHuongdan()) {
        field->objOdatclick = this;
        Until::tagOdat = tag;
        if (ttodat == Ttodat::null)
            field->_showBarshopcaytrong(tag, true);
        else if (ttodat == Ttodat::caypt)
            field->showCanvasTime(gameObject(), timeClock, false);
        else if (ttodat == Ttodat::thuhoach)
            field->_sinhObjLuoiliem(gameObject());
        else if (ttodat == Ttodat::tuoinuoc)
            chotuoinuoc();
        else if (ttodat == Ttodat::cayheo)
            xoaCayll();
        return;
    }
    int step = p->getBuocHuongdan();
    if (ttodat == Ttodat::null && idOdat == 2 && step == 3 && !checkShowShopcaytrong) {
        checkShowShopcaytrong = true;
        field->_showBarshopcaytrong(tag, true);
        if (PlayerPrefsController::store().getInt("TutCompletd", 0) == 0 && FieldTutorial::sinhHand)
            FieldTutorial::sinhHand(2, position());
    }
    if (step == 1 && idOdat <= 2) {
        field->objOdatclick = this;
        if (ttodat == Ttodat::thuhoach) field->_sinhObjLuoiliem(gameObject());
    }
}

void OdatControll::huongdan() {
    if (idOdat < 0 || idOdat > 2) return;
    PlayerPrefsController* p = prefs();
    Farm* f = farm();
    if (!p || !f) return;
    TouchCamera::checkCamFollow = true;
    if (idOdat == 0 && p->getChat() == 3) {
        if (PlayerPrefsController::store().getInt("TutCompletd", 0) == 0 && FieldTutorial::sinhHand)
            FieldTutorial::sinhHand(0, position());
        f->_camView(position());
    }
    const NongSan* rec = cropRecord(0, "the tutorial's");
    if (!rec) return;
    idCay = 0;
    caytrong = rec->caytrong;
    showCrop(caytrong.getSpGd1());
    p->saveCayOdat(loodat, idOdat, 0);
    // Stamp 0 lies so far back that the crop is ripe at once, ready for the tutorial's harvest. It
    // is stored before caypt() reads it.
    p->setTimeStartCay(loodat, idOdat, 0);
    caypt(0);
}

}  // namespace lm
