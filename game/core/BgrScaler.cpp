/*
 * Stretches a backdrop sprite once at start, so its scale must still be unscaled bounds over
 * camera view.
 */
#include "game/core/BgrScaler.h"

#include <iostream>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace lm {

// Each axis is divided separately, so proportions may change: a 16 x 10 view over an 8 x 10
// picture gives 2 and 1.
lark::Vec3 BgrScaler::fitScale(lark::Vec2 view, float w, float v, float z) {
    return {view.x / w, view.y / v, z};
}

void BgrScaler::start() {
    lark::Camera* cam = lark::Camera::main();
    auto* sprite = gameObject()->getComponent<lark::SpriteRenderer>();
    if (!cam || !sprite) {
        std::cerr << "backdrop " << gameObject()->name() << ": needs a main camera and a picture to fit\n";
        return;
    }
    lark::Vec2 bounds = sprite->boundsSize();
    // Empty bounds would make fitScale divide by zero, so the scale stays as it was.
    if (bounds.x <= 0 || bounds.y <= 0) return;
    lark::Vec3 s = transform().localScale();
    transform().setLocalScale(fitScale(cam->viewSize(), bounds.x, bounds.y, s.z));
}

}  // namespace lm
