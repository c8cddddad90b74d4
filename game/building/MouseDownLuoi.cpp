/*
 * Tracks whether a grid cell is free and tells taps from holds. The collider's enabled state is
 * the only record of being free; BuildingHub changes it through endBoxLuoi. A press notes time and
 * place and starts a half-second timer; a release before it fires, and within WorldTap's limits,
 * counts as a tap.
 */
#include "game/building/MouseDownLuoi.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/time/Time.h"
#include "game/core/Until.h"
#include "game/ui/WorldTap.h"

namespace lm {

void MouseDownLuoi::awake() {
    lark::Vec3 p = transform().position();
    transform().setPosition({p.x, p.y, 50});
    boxluoi = gameObject()->getComponent<lark::PolygonCollider2D>();
}

void MouseDownLuoi::onMouseDown() {
    if (Until::showPanel || lark::Input::isPointerOverUI()) return;
    // Stops the timer of an earlier press, which could otherwise set dichuyen too early in this
    // one.
    if (hold_) stopCoroutine(hold_);
    hold_ = startCoroutine(holdTimer());
    mouseTime = static_cast<float>(lark::Time::time());
    vitricu = lark::Input::pointerWorldPosition();
}

lark::Task MouseDownLuoi::holdTimer() {
    co_await lark::wait(0.5);
    dichuyen = true;
}

void MouseDownLuoi::onMouseUp() {
    if (Until::showPanel || Until::checkInstanceObj || Until::moveObj) return;
    if (!lark::Input::isPointerOverUI() && !dichuyen) {
        float moved = (lark::Input::pointerWorldPosition() - vitricu).length();
        float held = static_cast<float>(lark::Time::time()) - mouseTime;
        // Taps are counted only: a cell's collider follows what stands on it, so two quick taps on a free
        // cell must not make it look taken until the next start.
        if (moved < WorldTap::maxDistance && held < WorldTap::maxSeconds && ++countClick >= 2) countClick = 0;
    }
    // Without this, the timer of a short tap would set dichuyen after the release.
    if (hold_) stopCoroutine(hold_);
    hold_ = {};
    dichuyen = false;
}

void MouseDownLuoi::endBoxLuoi(bool check) {
    if (boxluoi) boxluoi->setEnabled(check);
}

bool MouseDownLuoi::free() const {
    // A cell that has no polygon collider is never free.
    return boxluoi && boxluoi->enabled();
}

void MouseDownLuoi::describe(nlohmann::json& out) const {
    out["idLuoi"] = idLuoi;
    out["free"] = free();
    out["countClick"] = countClick;
}

}  // namespace lm
