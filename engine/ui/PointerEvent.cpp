/*
 * Converts the event's stored screen positions to world space on each call, caching nothing.
 */
#include "engine/ui/PointerEvent.h"

#include "engine/render/ViewMapping.h"

namespace lark {

Vec2 PointerEvent::worldPosition() const {
    return ViewMapping::screenToWorld(position);
}

Vec2 PointerEvent::pressWorldPosition() const {
    return ViewMapping::screenToWorld(pressPosition);
}

}  // namespace lark
