/*
 * Shows one variant of a fence piece at a time by destroying the current child and instantiating
 * another prefab in its place. rotation and loadHangrao both pick an index and go through
 * showVariant, which passes the new child to MoveObj as its visual. Each then starts a coroutine
 * that reloads the sorting order shortly afterwards.
 */
#include "game/building/MouseDownHangrao.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/building/MoveObj.h"
#include "game/building/SetOder.h"

namespace lm {

void MouseDownHangrao::awake() {
    moveObj = gameObject()->getComponent<MoveObj>();
}

void MouseDownHangrao::showVariant(int index) {
    lark::GameObject* g = gameObject();
    // The old variant goes before the index is checked, so with an empty objHangrao the piece ends
    // up without one and idchange keeps its value.
    if (obj) g->scene().destroy(obj.get());
    obj.reset();
    if (index < 0 || index >= static_cast<int>(objHangrao.size())) return;
    lark::Vec3 at = transform().position();
    lark::GameObject* v = g->scene().instantiate(objHangrao[index], at, g);
    v->setSiblingIndex(0);
    // The variant keeps the piece's own facing and scale.
    v->transform().setLocalPosition({0, 0, 0});
    obj = v;
    idchange = index;
    // Looked up here too, so this does not depend on awake having found it.
    if (!moveObj) moveObj = g->getComponent<MoveObj>();
    if (moveObj) {
        moveObj->visual = v;
        moveObj->loadSpriteAnim();
        // For a fence, localscale carries the variant index, not a mirror sign.
        moveObj->localscale = static_cast<float>(index);
    }
}

void MouseDownHangrao::rotation() {
    // Wraps around: with four variants, 3 is followed by 0.
    int next = idchange + 1 >= static_cast<int>(objHangrao.size()) ? 0 : idchange + 1;
    showVariant(next);
    if (moveObj && moveObj->anim) moveObj->anim->setBool("move", true);
    std::cerr << "rotation: " << gameObject()->tag() << " " << idchange << "\n";
    startCoroutine(delayRotation());
}

// Unlike delayReload, this moves the piece to the "move" layer before reloading the order.
lark::Task MouseDownHangrao::delayRotation() {
    co_await lark::wait(0.05);
    if (auto* order = gameObject()->getComponent<SetOder>()) {
        order->sortingLayer("move");
        order->reloadOrder();
    }
}

void MouseDownHangrao::loadHangrao(float id) {
    int index = static_cast<int>(id);
    // A record naming a variant this fence does not have shows its first one.
    if (index < 0 || index >= static_cast<int>(objHangrao.size())) index = 0;
    showVariant(index);
    startCoroutine(delayReload());
}

lark::Task MouseDownHangrao::delayReload() {
    co_await lark::wait(0.05);
    if (auto* order = gameObject()->getComponent<SetOder>()) order->reloadOrder();
}

void MouseDownHangrao::describe(nlohmann::json& out) const {
    out["idchange"] = idchange;
    out["variants"] = objHangrao.size();
}

}  // namespace lm
