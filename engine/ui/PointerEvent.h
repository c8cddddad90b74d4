#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace lark {

// One pointer's interface event: where it is, where it was pressed, what it pressed and what it drags.
struct PointerEvent {
    Vec2 position;                    // screen pixels from the top left
    Vec2 delta;                       // screen pixels moved since the previous event
    Vec2 pressPosition;               // screen pixels where the press began
    Handle<GameObject> pointerEnter;  // the raycast target under the pointer now
    Handle<GameObject>
        pointerPress;  // the object that took the press (its handler), null once a drag takes over
    Handle<GameObject> rawPointerPress;  // the raycast target hit at the press
    Handle<GameObject> pointerDrag;      // the object that handles the drag
    bool dragging = false;
    bool eligibleForClick = false;
    // Set by a handler that consumed the event; ScrollRect and Slider set it.
    bool used = false;
    void use() { used = true; }

    Vec2 worldPosition() const;       // position through the main camera
    Vec2 pressWorldPosition() const;  // pressPosition through the main camera
};

}  // namespace lark
