#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace lark {

class Collider2D;

// Sends onMouseDown / onMouseDrag / onMouseUp to the world object pressed: the enabled collider under the
// pointer nearest the camera (smallest world z; ties: the highest sorting layer and order of its sprite).
// The release goes to the pressed object wherever the pointer is, even if its collider was switched off.
class WorldPointerRouter {
public:
    void process();
    void reset() { pressed_.reset(); }
    GameObject* pressedObject() const { return pressed_.get(); }
    // The collider a press at this screen point would hit.
    static Collider2D* pick(Vec2 screen);

private:
    Handle<GameObject> pressed_;
};

}  // namespace lark
