/*
 * Moves the gift balloon through its visit and hands out its gift. vitri holds the stage: 0 flying
 * in, -1 hovering, 1 leaving, 2 gone. lateUpdate makes the moves, while a tap on the hovering
 * balloon runs nhanqua, which pays and switches to leaving. On reaching its exit the balloon asks
 * the hub to go on with the next one.
 */
#include "game/surroundings/QuaKhiCau.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/time/Time.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/save/PlayerPrefsController.h"
#include "game/surroundings/SurroundingsHub.h"
#include "game/ui/SoundController.h"
#include "game/ui/WorldTap.h"

namespace lm {

// The configured speed becomes the top speed for the flight out, since braking lowers speed
// itself. The touch areas stay off until the balloon hovers.
void QuaKhiCau::start() {
    maxSpeed = speed;
    if (SurroundingsHub* surroundings = SurroundingsHub::current) tfKhicau = surroundings->tfKhicau;
    tatBoxClick(true);
}

void QuaKhiCau::describe(nlohmann::json& out) const {
    out["vitri"] = vitri;
    out["speed"] = speed;
    out["idvp"] = idvp;
    out["rdvtdi"] = rdvtdi;
}

// The flag is inverted: true turns the touch areas off.
void QuaKhiCau::tatBoxClick(bool check) {
    for (auto& b : boxClick)
        if (b) b->setEnabled(!check);
}

// Returns true on arrival and keeps the balloon's own z. With an offset of (3, 4) the length is 5,
// so a step of 1 moves it by (0.6, 0.8).
bool QuaKhiCau::moveToward(lark::Vec3 target, float step) {
    lark::Vec3 p = transform().position();
    lark::Vec2 d{target.x - p.x, target.y - p.y};
    float len = d.length();
    if (len <= step || len == 0) {
        transform().setPosition({target.x, target.y, p.z});
        return true;
    }
    transform().setPosition({p.x + d.x / len * step, p.y + d.y / len * step, p.z});
    return false;
}

void QuaKhiCau::lateUpdate() {
    int n = static_cast<int>(tfKhicau.size());
    if (n < 1) return;
    float dt = static_cast<float>(lark::Time::deltaTime());
    SurroundingsHub* surroundings = SurroundingsHub::current;
    if (vitri == 0) {
        lark::Vec3 p = transform().position();
        lark::Vec2 d{tfKhicau[0].x - p.x, tfKhicau[0].y - p.y};
        // Within half a unit each frame takes off speed * dt: at speed 1 and dt 0.02 it falls to
        // 0.98.
        if (d.length() < 0.5f && speed > 0) speed = std::max(0.0f, speed - speed * dt);
        // A balloon that slowed to a stop just short of its point still settles on it.
        float step = std::max(speed * dt, 0.02f * dt);
        if (moveToward(tfKhicau[0], step)) {
            vitri = -1;
            if (PlayerPrefsController* prefs = PlayerPrefsController::instance.get()) prefs->setChonhanKC(1);
            tatBoxClick(false);
        }
    } else if (vitri == 1) {
        // Braking may have left almost no speed, which multiplying alone would hardly raise, hence
        // the floor of 0.2.
        if (speed < maxSpeed)
            speed = std::max(speed, 0.2f) * (1 + dt);
        else
            speed = maxSpeed;
        int from = surroundings ? surroundings->rdvt : 0;
        if (n < 4) {
            // A route without two edge points has no other way out than the way in.
            rdvtdi = n > 1 ? 1 : 0;
        } else if (rdvtdi == 0 || rdvtdi == from) {
            // The upper bound is exclusive, so four points give 1 or 2. If the draw equals the
            // entry point, the next frame draws again.
            rdvtdi = lark::Engine::instance()->random().range(1, n - 1);
            return;
        }
        if (moveToward(tfKhicau[rdvtdi], speed * dt)) {
            if (surroundings) surroundings->chayKhicau();
            lark::destroy(gameObject());
            vitri = 2;
        }
    }
}

void QuaKhiCau::onMouseDown() {
    WorldTap::touchDown(mouseTime, vitricu);
}

void QuaKhiCau::onMouseUp() {
    if (!WorldTap::touchUp(mouseTime, vitricu)) return;
    SoundController::play(0);
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    Farm* f = farm();
    if (!p || !f) return;
    // In the tutorial the gift can be taken at step 10 alone, and taking it ends the tutorial.
    if (p->checkHuongdan()) {
        if (p->getBuocHuongdan() != 10) return;
        nhanqua();
        f->endTutorial();
    } else if (idvp >= 0) {
        nhanqua();
    }
}

void QuaKhiCau::nhanqua() {
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    Farm* f = farm();
    if (!p || !f) return;
    p->setChonhanKC(0);
    lark::Vec3 at = transform().position();
    f->playEff(1, at);
    lark::Random& random = lark::Engine::instance()->random();
    // Gives 0 for coins or 1 for diamonds. At level 3 the coins run from 150 to 239; diamonds are
    // 1 or 2.
    idvp = random.range(0, 2);
    int n = 0;
    std::string unit;
    if (idvp == 0) {
        int level = p->getLevel();
        n = random.range(50 * level, 80 * level);
        p->addCoin(n);
        f->sinhvatphamnhan(at, iconCoin, f->posCoin);
        unit = Until::text(" vàng", " gold");
    } else {
        n = random.range(1, 3);
        p->addDiamod(n);
        f->sinhvatphamnhan(at, iconDiamod, f->posDiamod);
        unit = Until::text(" kim cương", " diamod");
    }
    f->loadUIMain();
    f->showObjText(at, "+ " + std::to_string(n) + unit, false);
    // A negative idvp marks the gift as taken, so a further tap outside the tutorial gives
    // nothing.
    idvp = -1;
    tatBoxClick(true);
    vitri = 1;
}

}  // namespace lm
