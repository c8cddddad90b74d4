#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lm {

// A background layer that follows the camera by its parallax factor.
class MoveBgr : public lark::Behaviour {
public:
    float starpos = 0;                   // start x of the backdrop
    float starposy = 0;                  // start y of the backdrop
    lark::Handle<lark::GameObject> cam;  // the camera followed
    float parallaxEff = 0;               // how much of the camera's move it follows

    void start() override;
    void fixedUpdate() override;
};

}  // namespace lm
