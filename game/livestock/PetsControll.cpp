/*
 * Repeats the pet's gift cycle from a start stamp kept in the store under idconvat. ptGieng builds
 * the countdown from that stamp, and chayPtGieng steps it each frame until the marker shows. A tap
 * then runs thuhoach, delayRandomItem and getRewars, which give the pills, write a new stamp and
 * set nextCycleAt_; update calls ptGieng again when that moment comes. counting_ is true only
 * while a countdown is being stepped.
 */
#include "game/livestock/PetsControll.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/livestock/LivestockHub.h"
#include "game/save/PlayerPrefsController.h"
#include "game/ui/PictureParts.h"
#include "game/ui/WorldTap.h"

namespace lm {

int PetsControll::rewardOf(int kind) {
    static const int pills[] = {2, 3, 5, 7, 9, 15};
    // Kind 3 gives 7 pills; a kind outside 0 to 5 gives 0 instead of reading past the table.
    return kind >= 0 && kind < 6 ? pills[kind] : 0;
}

lark::Vec3 PetsControll::position() const {
    return gameObject()->transform().position();
}

void PetsControll::start() {
    if (!audioSource) audioSource = gameObject()->getComponent<lark::AudioSource>();
    if (objChothuhoach) objChothuhoach->setActive(false);
    PlayerPrefsController* p = prefs();
    if (!p) return;
    trangthai = trangthaiOf(p->getTTPets(idconvat));
    // With checkInstance set the cycle begins now, so the stamp has to be written before ptGieng
    // reads it below.
    if (checkInstance) {
        p->setTimeStartPets(idconvat, Countdown::stored(Countdown::now()));
        checkInstance = false;
    }
    ptGieng();
}

void PetsControll::describe(nlohmann::json& out) const {
    out["idconvat"] = idconvat;
    out["trangthai"] = nameOf(trangthai);
    out["timeClock"] = timeClock;
}

void PetsControll::ptGieng() {
    PlayerPrefsController* p = prefs();
    timeStart = p ? p->getTimeStarPets(idconvat) : 0;
    countdown_ = Countdown(timeStart, timept);
    std::int64_t now = Countdown::now();
    timeDachay = static_cast<int>(std::clamp<std::int64_t>(countdown_.elapsed(now), INT_MIN, INT_MAX));
    timeClock = static_cast<int>(countdown_.timeLeft(now));
    nextCycleAt_ = -1;
    counting_ = true;
    chayPtGieng();
}

void PetsControll::update() {
    if (nextCycleAt_ >= 0 && lark::Time::time() >= nextCycleAt_) ptGieng();
    chayPtGieng();
}

void PetsControll::chayPtGieng() {
    if (!counting_) return;
    timeClock = static_cast<int>(countdown_.timeLeft());
    if (timeClock <= 0) {
        timeClock = 0;
        counting_ = false;
        // This state is not stored: after a restart the old stamp is still past due and leads here
        // again.
        trangthai = Trangthai::thuhoach;
        if (objChothuhoach) objChothuhoach->setActive(true);
        return;
    }
    // The store is written on the change of state only, not on every frame.
    if (trangthai != Trangthai::phattrien) {
        trangthai = Trangthai::phattrien;
        if (PlayerPrefsController* p = prefs()) p->setTTPets(idconvat, nameOf(Trangthai::phattrien));
    }
}

void PetsControll::playSoundDV() {
    if (!audioSource) return;
    // Read at each play, so a changed sound setting counts from the next tap.
    if (PlayerPrefsController* p = prefs()) audioSource->volume = p->getVolume("sound");
    audioSource->play();
}

void PetsControll::thuhoach() {
    if (trangthai != Trangthai::thuhoach) return;
    // Leaving thuhoach before the gift is given makes a second tap on the pet or its marker do
    // nothing.
    trangthai = Trangthai::null;
    if (PlayerPrefsController* p = prefs()) p->setTTPets(idconvat, nameOf(Trangthai::null));
    if (objChothuhoach) objChothuhoach->setActive(false);
    delayRandomItem();
}

void PetsControll::delayRandomItem() {
    if (Farm* f = farm()) {
        f->playEff(1, position());
        std::string icon;
        // The marker is hidden by now, but its picture can still be read; without one the name
        // stays empty.
        if (auto* parts = objChothuhoach ? objChothuhoach->getComponent<PictureParts>() : nullptr)
            if (parts->picture) icon = parts->picture->picture;
        f->sinhvatphamnhan(position(), icon, f->posKho);
    }
    getRewars();
    if (PlayerPrefsController* p = prefs())
        p->setTimeStartPets(idconvat, Countdown::stored(Countdown::now()));
    counting_ = false;
    // The new stamp is already written, so this half second counts toward the next cycle. Until it
    // ends the state is null and a tap only plays the sound.
    nextCycleAt_ = lark::Time::time() + 0.5;
}

void PetsControll::getRewars() {
    PlayerPrefsController* p = prefs();
    Farm* f = farm();
    if (!p || !f) return;
    int n = rewardOf(idconvat);
    p->addKho(f->idSpeedTime, n);
    f->showObjText(position(), "+ " + std::to_string(n) + Until::text(" thuốc tăng trưởng", " grow-up pill"),
                   false);
}

void PetsControll::onMouseDown() {
    WorldTap::touchDown(mouseTime, vitricu);
}

void PetsControll::onMouseUp() {
    if (!WorldTap::touchUp(mouseTime, vitricu)) return;
    playSoundDV();
    if (trangthai == Trangthai::thuhoach) {
        thuhoach();
    } else if (trangthai == Trangthai::phattrien) {
        if (LivestockHub* livestock = LivestockHub::current) livestock->showCVPets(gameObject(), timeClock);
    }
}

}  // namespace lm
