#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace lark {

class GameObject;

// Clips its subtree to its own rect, for drawing and for raycasts (a scroll view's viewport).
class RectMask : public Component {
public:
    // Whether a screen point passes every enabled mask enclosing obj.
    static bool passes(const GameObject& obj, Vec2 screen);
};

}  // namespace lark
