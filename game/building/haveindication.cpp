/*
 * Keeps the "indicators" child active exactly while the object has a rigid body, checking once per
 * update.
 */
#include "game/building/haveindication.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"

namespace lm {

namespace {
lark::GameObject* indicatorsOf(lark::GameObject* g) {
    for (int i = 0; i < g->childCount(); ++i)
        if (g->child(i)->name() == "indicators") return g->child(i);
    return nullptr;
}
}  // namespace

void haveindication::update() {
    // The component search runs only when the scene's serial has moved; in between, the handle is
    // enough, as it reads null once the body is gone.
    if (bodySeenAt_ != lark::Scene::shapeSerial()) {
        bodySeenAt_ = lark::Scene::shapeSerial();
        body_ = gameObject()->getComponent<lark::Rigidbody2D>();
    }
    bool moving = body_.get() != nullptr;
    if (lark::GameObject* ind = indicatorsOf(gameObject()); ind && ind->activeSelf() != moving)
        ind->setActive(moving);
}

void haveindication::hide() {
    if (lark::GameObject* ind = indicatorsOf(gameObject())) ind->setActive(false);
}

}  // namespace lm
