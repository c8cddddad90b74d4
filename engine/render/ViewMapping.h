#pragma once
#include "engine/core/Math.h"

namespace lark {

// Screen pixels to world units and back through the main camera; without one, through a default view
// (orthographic size 5 centred on the origin), so headless scenes without a camera still map.
class ViewMapping {
public:
    static Vec2 screenToWorld(Vec2 screen);
    static Vec2 worldToScreen(Vec2 world);
    static float orthographicSize();
    static float pixelsPerUnit();
    static Vec3 cameraPosition();
    static constexpr float defaultOrthographicSize = 5;
    static constexpr float defaultCameraZ = -40;
};

}  // namespace lark
