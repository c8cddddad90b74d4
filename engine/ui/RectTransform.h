#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace lark {

// An axis-aligned rectangle.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the bottom-left corner
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    Vec2 size() const { return {width, height}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// A rectangle on the interface: anchors in the parent's rect, a pivot and a size, in reference pixels
// (world units on a world-space canvas's own scale). The position itself is the object's Transform local
// position, measured from the parent's pivot, so tweens and parenting work as for any object.
class RectTransform : public Component {
public:
    RectTransform() = default;
    explicit RectTransform(Vec2 size) : sizeDelta(size) {}

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    // Size added to the anchors' span: the whole size when both anchors coincide.
    Vec2 sizeDelta{100, 100};

    // The rect in this object's local space, relative to its pivot.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    void setSize(Vec2 size);  // keeps the anchors, changes sizeDelta
    // The pivot's position relative to the anchors' reference point; reads and writes the local position.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    // Anchors and pivot together, as the layout helpers set them.
    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // The four corners in world space (bottom left, top left, top right, bottom right) and on screen.
    std::array<Vec2, 4> worldCorners() const;
    std::array<Vec2, 4> screenCorners() const;
    // Axis-aligned screen rect in pixels from the top left: x, y of the top-left corner, width, height.
    Rect screenRect() const;
    Vec2 worldCenter() const;
    Vec2 screenCenter() const;
    // Whether a screen point falls inside the rect (rotation and scale included).
    bool containsScreenPoint(Vec2 screen) const;
    // The parent's rect in the parent's local space, or an empty rect at the origin.
    Rect parentRect() const;

    // Keeps the anchored position when the parent's rect or the anchors moved since the last call, as
    // anchors promise (a corner-anchored element stays in its corner when the window is resized). The frame
    // loop calls it parents first.
    void resolve();

    void describe(nlohmann::json& out) const override;

    // The RectTransform of an object; one is added when missing.
    static RectTransform& of(GameObject& obj);

private:
    Vec2 referencePoint() const;
    // The parent's RectTransform, found again only when the scene changed shape (rects nest deep and are
    // read many times a frame).
    const RectTransform* parentRectTransform() const;
    mutable const RectTransform* parentRt_ = nullptr;
    mutable std::uint64_t parentShape_ = 0;
    Vec2 lastReference_;
    const GameObject* lastParent_ = nullptr;
    bool tracked_ = false;
};

}  // namespace lark
