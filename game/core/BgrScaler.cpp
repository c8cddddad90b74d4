#include "game/core/BgrScaler.h"

#include <iostream>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

namespace lm {

lark::Vec3 BgrScaler::fitScale(float h, float screenW, float screenH, float w, float v, float z) {
    return {2 * h * screenW / screenH / w, 2 * h / v, z};
}

void BgrScaler::start() {
    lark::Camera* cam = lark::Camera::main();
    auto* sprite = gameObject()->getComponent<lark::SpriteRenderer>();
    if (!cam || !sprite) {
        std::cerr << "backdrop " << gameObject()->name() << ": needs a main camera and a picture to fit\n";
        return;
    }
    lark::Vec2 bounds = sprite->boundsSize();
    if (bounds.x <= 0 || bounds.y <= 0) return;
    lark::Vec3 s = transform().localScale();
    transform().setLocalScale(fitScale(cam->orthographicSize, lark::Screen::width(), lark::Screen::height(),
                                       bounds.x, bounds.y, s.z));
}

}  // namespace lm
