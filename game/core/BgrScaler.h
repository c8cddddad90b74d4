#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace lm {

// Fits the backdrop picture to the camera's view when the farm starts.
class BgrScaler : public lark::Behaviour {
public:
    void start() override;
    // The local scale that makes bounds of size w x v cover the camera's view (world units). In a window
    // at least as wide as 4:3 the view is 2h x 2h * width / height for an orthographic size h; a portrait
    // window's view is taller than 2h.
    static lark::Vec3 fitScale(lark::Vec2 view, float w, float v, float z);
};

}  // namespace lm
