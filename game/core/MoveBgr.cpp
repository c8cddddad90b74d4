/*
 * Remembers where a backdrop starts and offsets it by a share of the camera's position on each
 * fixed step.
 */
#include "game/core/MoveBgr.h"

#include "engine/core/GameObject.h"

namespace lm {

void MoveBgr::start() {
    lark::Vec3 p = transform().position();
    starpos = p.x;
    starposy = p.y;
}

void MoveBgr::fixedUpdate() {
    if (!cam) return;
    lark::Vec3 c = cam->transform().position();
    lark::Vec3 p = transform().position();
    // With parallaxEff 0.2 the layer takes 0.2 of the camera's x but 0.3 of its y.
    transform().setPosition({c.x * parallaxEff + starpos, c.y * (0.5f - parallaxEff) + starposy, p.z});
}

}  // namespace lm
