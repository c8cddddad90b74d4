/*
 * Computes a rectangle from the parent's rect, the anchors, sizeDelta and pivot, recursing up
 * through the parents' RectTransforms on each read; only the parent pointer is cached. The
 * position lives in the Transform, so when the parent's rect or the anchors change, the object
 * stays where it was until resolve() shifts it along with its reference point.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ViewMapping.h"

namespace lark {

RectTransform& RectTransform::of(GameObject& obj) {
    if (auto* rt = obj.getComponent<RectTransform>()) return *rt;
    return *obj.addComponent<RectTransform>();
}

const RectTransform* RectTransform::parentRectTransform() const {
    // A null result is cached too, so an object without a parent rect does not search again until
    // the serial changes.
    if (parentShape_ != Scene::shapeSerial()) {
        GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
        parentRt_ = p ? p->getComponent<RectTransform>() : nullptr;
        parentShape_ = Scene::shapeSerial();
    }
    return parentRt_;
}

Rect RectTransform::parentRect() const {
    if (const RectTransform* rt = parentRectTransform()) return rt->rect();
    return {};
}

Rect RectTransform::rect() const {
    Rect pr = parentRect();
    Vec2 aMin{pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y};
    Vec2 aMax{pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y};
    // With anchors 0 to 1 in a parent 800 wide, a sizeDelta of -20 gives a width of 780, and pivot
    // 0.5 puts x at -390.
    Vec2 size = (aMax - aMin) + sizeDelta;
    return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

void RectTransform::setSize(Vec2 size) {
    Rect pr = parentRect();
    Vec2 span{pr.width * (anchorMax.x - anchorMin.x), pr.height * (anchorMax.y - anchorMin.y)};
    // The inverse of rect(): asking for 300 across an 800 span stores -500.
    sizeDelta = size - span;
}

// In the parent's local space: anchors at -400 and 400 with pivot 0.25 give -200.
Vec2 RectTransform::referencePoint() const {
    Rect pr = parentRect();
    Vec2 aMin{pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y};
    Vec2 aMax{pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y};
    return {aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
}

Vec2 RectTransform::anchoredPosition() const {
    return transform().localPosition().xy() - referencePoint();
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    Vec2 ref = referencePoint();
    Vec3 local = transform().localPosition();
    transform().setLocalPosition({ref + p, local.z});
    // Recorded here so that the next resolve() does not shift the object again for anchors changed
    // just before this call.
    lastReference_ = ref;
    lastParent_ = gameObject()->parent();
    tracked_ = true;
}

void RectTransform::resolve() {
    Vec2 ref = referencePoint();
    const GameObject* parent = gameObject()->parent();
    // The first call and a change of parent only record the reference and leave the local position
    // alone. Otherwise, a reference moving from 400 to 500 takes a local x of 380 to 480, still 20
    // short of it.
    if (tracked_ && parent == lastParent_ && !(ref == lastReference_)) {
        Vec3 local = transform().localPosition();
        Vec2 anchored = local.xy() - lastReference_;
        transform().setLocalPosition({ref + anchored, local.z});
    }
    lastReference_ = ref;
    lastParent_ = parent;
    tracked_ = true;
}

std::array<Vec2, 4> RectTransform::worldCorners() const {
    Rect r = rect();
    const Transform& t = transform();
    return {t.transformPoint({r.x, r.y}), t.transformPoint({r.x, r.y + r.height}),
            t.transformPoint({r.x + r.width, r.y + r.height}), t.transformPoint({r.x + r.width, r.y})};
}

std::array<Vec2, 4> RectTransform::screenCorners() const {
    auto w = worldCorners();
    return {ViewMapping::worldToScreen(w[0]), ViewMapping::worldToScreen(w[1]),
            ViewMapping::worldToScreen(w[2]), ViewMapping::worldToScreen(w[3])};
}

Rect RectTransform::screenRect() const {
    auto c = screenCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Taking extremes over all four corners covers rotation and the flipped y axis of the screen.
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::worldCenter() const {
    return transform().transformPoint(rect().center());
}

Vec2 RectTransform::screenCenter() const {
    return ViewMapping::worldToScreen(worldCenter());
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
    Vec2 local = transform().inverseTransformPoint(ViewMapping::screenToWorld(screen));
    return rect().contains(local);
}

void RectTransform::describe(nlohmann::json& out) const {
    Rect r = screenRect();
    out["screenRect"] = {r.x, r.y, r.width, r.height};
}

}  // namespace lark
