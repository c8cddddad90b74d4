#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lm {

// A background layer that follows the camera by its parallax factor.
class MoveBgr : public lark::Behaviour {
public:
    float starpos = 0;
    float starposy = 0;
    lark::Handle<lark::GameObject> cam;
    float parallaxEff = 0;

    void start() override;
    void fixedUpdate() override;
};

}  // namespace lm
