/*
 * Handles one map area, locked or bought. Until it is bought, a tap leads to the buying dialog or
 * to a message naming the level needed; afterwards the touch areas of its children are live and
 * the lock is hidden. Whether it is bought is read from the store each time, so LockmapControll
 * writes the key and then calls loadBoxClick to refresh the area. Debris is known by its child
 * index, in the scene and in the store alike.
 */
#include "game/surroundings/MouseDownLockmap.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Tween.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/save/PlayerPrefsController.h"
#include "game/surroundings/LockmapControll.h"
#include "game/surroundings/MouseDownRac.h"
#include "game/ui/SoundController.h"
#include "game/ui/WorldTap.h"

namespace lm {

// The purchase writes this same key, for example "lockmap3" for area 3; changing its form would
// make areas already bought read as locked.
std::string MouseDownLockmap::keyOf(int id) {
    return "lockmap" + std::to_string(id);
}

bool MouseDownLockmap::bought() const {
    // A key never written reads as 0, so an area starts out locked.
    return PlayerPrefsController::store().getInt(keyOf(idmap), 0) == 1;
}

void MouseDownLockmap::start() {
    for (int i = 0; i < gameObject()->childCount(); ++i)
        if (auto* rac = gameObject()->child(i)->getComponent<MouseDownRac>()) {
            // The index counts all children, with or without debris on them. Cleared debris is
            // looked up by it, so reordering the children would apply old records to other pieces.
            rac->idrac = i;
            rac->mouseDownLockmap = this;
        }
    loadBoxClick();
    startCoroutine(loadracDaxoa());
}

void MouseDownLockmap::describe(nlohmann::json& out) const {
    out["idmap"] = idmap;
    out["level"] = level;
    out["coin"] = coin;
    out["bought"] = bought();
}

void MouseDownLockmap::loadBoxClick() {
    bool open = bought();
    // The children's touch areas follow the purchase both ways, but the lock's parts are only ever
    // switched off: an open area is not locked again here.
    for (int i = 0; i < gameObject()->childCount(); ++i)
        if (auto* area = gameObject()->child(i)->getComponent<lark::PolygonCollider2D>())
            area->setEnabled(open);
    if (open) {
        if (boxClick) boxClick->setEnabled(false);
        if (khoa) khoa->setEnabled(false);
        if (badge) badge->setActive(false);
    }
}

lark::Task MouseDownLockmap::loadracDaxoa() {
    co_await lark::wait(0.5);
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    if (!p) co_return;
    // Indexes are those of the children before any removal; destroying waits for the end of the frame.
    std::vector<lark::GameObject*> gone;
    for (int i = 0; i < gameObject()->childCount(); ++i)
        if (p->getXoarac(idmap, i)) gone.push_back(gameObject()->child(i));
    for (lark::GameObject* g : gone) lark::destroy(g);
}

bool MouseDownLockmap::checkLevel() const {
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    // Without a store the level counts as not reached. The required level itself is enough: level
    // 12 opens an area that asks for 12.
    return p && p->getLevel() >= level;
}

// Holds click for a second, so repeated taps on a locked area do not pile up messages.
lark::Task MouseDownLockmap::delayClick() {
    click = true;
    co_await lark::wait(1);
    click = false;
}

void MouseDownLockmap::_camView() {
    Farm* f = farm();
    if (!f || !f->mainCam) return;
    lark::Vec3 p = gameObject()->transform().position();
    // Only x and y follow the area; z is fixed at -40 to keep the camera in front of the scene.
    lark::Tween::move(*f->mainCam, {p.x, p.y, -40}, 0.5f);
}

void MouseDownLockmap::onMouseDown() {
    WorldTap::touchDown(mouseTime, vitricu);
}

void MouseDownLockmap::onMouseUp() {
    if (!WorldTap::touchUp(mouseTime, vitricu)) return;
    SoundController::play(0);
    // The level decides only whether the dialog opens; gold and gems are checked when the purchase
    // is confirmed.
    if (checkLevel()) {
        lark::Vec3 p = gameObject()->transform().position();
        if (LockmapControll* m = LockmapControll::instance.get())
            m->showDialogBuy(idmap, coin, level, p.x, p.y, p.z);
    } else if (!click) {
        startCoroutine(delayClick());
        Farm* f = farm();
        lark::Vec2 at = lark::Input::pointerWorldPosition();
        if (f)
            f->showObjText({at.x, at.y, 0},
                           Until::text("Mở khóa cấp ", "Unlock level ") + std::to_string(level), false);
    }
}

}  // namespace lm
