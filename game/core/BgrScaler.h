#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace lm {

// Fits the backdrop picture to the camera's view when the farm starts.
class BgrScaler : public lark::Behaviour {
public:
    void start() override;
    // The local scale that makes bounds of size w x v cover an orthographic view of half-height h on a
    // screen of width x height pixels.
    static lark::Vec3 fitScale(float h, float screenW, float screenH, float w, float v, float z);
};

}  // namespace lm
