#pragma once
#include "engine/core/Math.h"

namespace lm {

// The shared rule for what counts as a tap on a world object: a short press that barely moved, made while
// no dialog is open, no object is being placed and the pointer is not over the interface.
class WorldTap {
public:
    WorldTap() = delete;
    static constexpr float maxDistance = 0.2f;  // world units
    static constexpr float maxSeconds = 0.2f;

    // On touch down: remembers the time and the world point; false when the touch is ignored.
    static bool touchDown(float& mouseTime, lark::Vec2& vitricu);
    // On touch up: true when the press counts as a tap.
    static bool touchUp(float mouseTime, lark::Vec2 vitricu);
};

}  // namespace lm
