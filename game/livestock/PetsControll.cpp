#include "game/livestock/PetsControll.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManagerControll.h"
#include "game/core/Until.h"
#include "game/save/PlayerPrefsController.h"
#include "game/ui/WorldTap.h"

namespace lm {

int PetsControll::rewardOf(int kind) {
    static const int pills[] = {2, 3, 5, 7, 9, 15};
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
    trangthai = p->getTTPets(idconvat);
    if (checkInstance) {
        p->setTimeStartPets(idconvat, Until::timeNow());
        checkInstance = false;
    }
    ptGieng();
}

void PetsControll::describe(nlohmann::json& out) const {
    out["idconvat"] = idconvat;
    out["trangthai"] = trangthai;
    out["timeClock"] = timeClock;
}

void PetsControll::ptGieng() {
    PlayerPrefsController* p = prefs();
    timeStart = p ? p->getTimeStarPets(idconvat) : 0;
    timeDachay = Until::timeNow() - timeStart;
    timeClock = static_cast<int>(Until::secondsLeft(timeStart, timept));
    if (countdown_) stopCoroutine(countdown_);
    countdown_ = startCoroutine(chayPtGieng());
}

lark::Task PetsControll::chayPtGieng() {
    for (;;) {
        timeClock = static_cast<int>(Until::secondsLeft(timeStart, timept));
        if (timeClock <= 0) {
            timeClock = 0;
            trangthai = "thuhoach";
            if (objChothuhoach) objChothuhoach->setActive(true);
            break;
        }
        if (trangthai != "phattrien") {
            trangthai = "phattrien";
            if (PlayerPrefsController* p = prefs()) p->setTTPets(idconvat, "phattrien");
        }
        co_await lark::wait(1);
    }
    countdown_ = {};
}

void PetsControll::playSoundDV() {
    if (!audioSource) return;
    if (PlayerPrefsController* p = prefs()) audioSource->volume = p->getVolume("sound");
    audioSource->play();
}

void PetsControll::thuhoach() {
    if (trangthai != "thuhoach") return;
    trangthai = "null";
    if (PlayerPrefsController* p = prefs()) p->setTTPets(idconvat, "null");
    if (objChothuhoach) objChothuhoach->setActive(false);
    startCoroutine(delayRandomItem());
}

lark::Task PetsControll::delayRandomItem() {
    if (GameManagerControll* h = hub()) {
        h->playEff(1, position());
        std::string icon;
        if (objChothuhoach && objChothuhoach->childCount() > 0)
            if (auto* s = objChothuhoach->child(0)->getComponent<lark::SpriteRenderer>()) icon = s->picture;
        h->sinhvatphamnhan(position(), icon, h->posKho);
    }
    getRewars();
    co_await lark::wait(0.5);
    if (PlayerPrefsController* p = prefs()) p->setTimeStartPets(idconvat, Until::timeNow());
    ptGieng();
}

void PetsControll::getRewars() {
    PlayerPrefsController* p = prefs();
    GameManagerControll* h = hub();
    if (!p || !h) return;
    int n = rewardOf(idconvat);
    p->addKho(h->idSpeedTime, n);
    h->showObjText(position(), "+ " + std::to_string(n) + Until::text(" thuốc tăng trưởng", " grow-up pill"),
                   false);
}

void PetsControll::onMouseDown() {
    WorldTap::touchDown(mouseTime, vitricu);
}

void PetsControll::onMouseUp() {
    if (!WorldTap::touchUp(mouseTime, vitricu)) return;
    playSoundDV();
    if (trangthai == "thuhoach") {
        thuhoach();
    } else if (trangthai == "phattrien") {
        if (GameManagerControll* h = hub()) h->showCVPets(gameObject(), timeClock);
    }
}

}  // namespace lm
