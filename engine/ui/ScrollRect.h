#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace lark {

class RectTransform;

// A scroll view: drags move its content inside the viewport (clamped at the edges), a release keeps the
// velocity and decelerates it. Children pass drags on by calling its drag handlers, and a drag that no child
// handles reaches it through the parents.
class ScrollRect : public Behaviour {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // its own rect when unset
    bool horizontal = true, vertical = true;
    bool inertia = true;
    // Share of the velocity kept after one second.
    float decelerationRate = 0.135f;

    // 0 shows the content's left (bottom) edge, 1 its right (top) edge. A content no larger than the
    // viewport reads 0 and does not move.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float x);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float y);
    // Reference pixels per second the content moves.
    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }
    void stopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    void onBeginDrag(PointerEvent& e) override;
    void onDrag(PointerEvent& e) override;
    void onEndDrag(PointerEvent& e) override;
    void lateUpdate() override;
    void onDisable() override;
    void describe(nlohmann::json& out) const override;

private:
    RectTransform* viewRect() const;
    // Content position limits along each axis, in the viewport's local space.
    void limits(Vec2& lo, Vec2& hi) const;
    Vec2 contentPosition() const;
    void setContentPosition(Vec2 p);
    Vec2 clamp(Vec2 p) const;
    bool localPointer(const PointerEvent& e, Vec2& out) const;

    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 velocity_;
    Vec2 previousContent_;
};

}  // namespace lark
