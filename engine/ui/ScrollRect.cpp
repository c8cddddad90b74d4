/*
 * Turns drags, inertia and normalized positions into local positions of the content. measure()
 * brings view and content into one space, that of the content's parent, and the limits and
 * normalized positions derive from it. onBeginDrag records where pointer and content start, and
 * onDrag places the content from there; lateUpdate samples the velocity during the drag and moves
 * the content by it afterwards. previousContent_ is the base of that sampling, so code that makes
 * the content jump has to update it as well.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"

namespace lark {

namespace {
// Content and view measured in the content's parent space.
struct Bounds {
    Rect view;
    float offsetX, offsetY;  // content rect's corner relative to its position
    float width, height;
    Vec2 pivot;
};

// Returns false when the content, its parent or the view is missing; b is then not filled in and
// must not be read.
bool measure(const ScrollRect& s, RectTransform* view, Bounds& b) {
    RectTransform* content = s.content.get();
    if (!content || !view) return false;
    GameObject* parent = content->gameObject()->parent();
    if (!parent) return false;
    if (view->gameObject() == parent) {
        b.view = view->rect();
    } else {
        // A view that is not the content's direct parent goes through world space, and its
        // bounding box there stands for it.
        auto corners = view->worldCorners();
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (Vec2 w : corners) {
            Vec2 p = parent->transform().inverseTransformPoint(w);
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        b.view = {x0, y0, x1 - x0, y1 - y0};
    }
    Rect r = content->rect();
    Vec3 sc = content->transform().localScale();
    b.offsetX = r.x * sc.x;
    b.offsetY = r.y * sc.y;
    b.width = r.width * std::abs(sc.x);
    b.height = r.height * std::abs(sc.y);
    b.pivot = content->pivot;
    return true;
}

// For a view from -200 of size 400 and a content of size 1000 with offset -500, lo is -300 (far
// edges meet) and hi is 300 (near edges meet). hi - lo equals size - viewSize, so this branch
// keeps the order std::clamp needs.
void axisLimits(float viewMin, float viewSize, float offset, float size, float pivot, float& lo, float& hi) {
    if (size >= viewSize) {
        lo = viewMin + viewSize - size - offset;
        hi = viewMin - offset;
    } else {
        // a content smaller than the view stays put, placed by its pivot
        lo = hi = viewMin + (viewSize - size) * pivot - offset;
    }
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject()->getComponent<RectTransform>();
}

void ScrollRect::limits(Vec2& lo, Vec2& hi) const {
    Bounds b;
    Vec2 p = contentPosition();
    // If measuring fails, both limits stay at the current position, so clamp() leaves the content
    // where it is.
    lo = hi = p;
    if (!measure(*this, viewRect(), b)) return;
    axisLimits(b.view.x, b.view.width, b.offsetX, b.width, b.pivot.x, lo.x, hi.x);
    axisLimits(b.view.y, b.view.height, b.offsetY, b.height, b.pivot.y, lo.y, hi.y);
}

Vec2 ScrollRect::contentPosition() const {
    RectTransform* c = content.get();
    return c ? c->transform().localPosition().xy() : Vec2{};
}

void ScrollRect::setContentPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec3 local = c->transform().localPosition();
    if (!horizontal) p.x = local.x;
    if (!vertical) p.y = local.y;
    c->transform().setLocalPosition({p, local.z});
}

Vec2 ScrollRect::clamp(Vec2 p) const {
    Vec2 lo, hi;
    limits(lo, hi);
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

Vec2 ScrollRect::normalizedPosition() const {
    Bounds b;
    if (!measure(*this, viewRect(), b)) return {};
    Vec2 p = contentPosition();
    Vec2 out;
    // With the view at -200, 400 wide, and a content 1000 wide at position 0 with offset -500,
    // this is 300 / 600 = 0.5.
    if (b.width > b.view.width) out.x = (b.view.x - (p.x + b.offsetX)) / (b.width - b.view.width);
    if (b.height > b.view.height) out.y = (b.view.y - (p.y + b.offsetY)) / (b.height - b.view.height);
    return out;
}

void ScrollRect::setNormalizedPosition(Vec2 n) {
    setHorizontalNormalizedPosition(n.x);
    setVerticalNormalizedPosition(n.y);
}

void ScrollRect::setHorizontalNormalizedPosition(float x) {
    Bounds b;
    if (!measure(*this, viewRect(), b) || b.width <= b.view.width || std::isnan(x)) return;
    x = std::clamp(x, 0.0f, 1.0f);
    Vec2 p = contentPosition();
    // The inverse of normalizedPosition(): the same numbers with x = 1 give -300, the low limit.
    p.x = b.view.x - b.offsetX - x * (b.width - b.view.width);
    RectTransform* c = content.get();
    Vec3 local = c->transform().localPosition();
    // Written directly rather than through setContentPosition(), so it works on an axis closed to
    // dragging too.
    c->transform().setLocalPosition({p.x, local.y, local.z});
    // Keeps lateUpdate from reading the jump as drag speed.
    previousContent_.x = p.x;
}

void ScrollRect::setVerticalNormalizedPosition(float y) {
    Bounds b;
    if (!measure(*this, viewRect(), b) || b.height <= b.view.height || std::isnan(y)) return;
    y = std::clamp(y, 0.0f, 1.0f);
    Vec2 p = contentPosition();
    p.y = b.view.y - b.offsetY - y * (b.height - b.view.height);
    RectTransform* c = content.get();
    Vec3 local = c->transform().localPosition();
    c->transform().setLocalPosition({local.x, p.y, local.z});
    previousContent_.y = p.y;
}

bool ScrollRect::localPointer(const PointerEvent& e, Vec2& out) const {
    RectTransform* c = content.get();
    if (!c || !c->gameObject()->parent()) return false;
    // Measured in the parent's space, which does not move with the content, so scrolling does not
    // alter the pointer's own reading.
    out = c->gameObject()->parent()->transform().inverseTransformPoint(e.worldPosition());
    return true;
}

void ScrollRect::onBeginDrag(PointerEvent& e) {
    if (!isActiveAndEnabled() || !localPointer(e, pointerStart_)) return;
    contentStart_ = contentPosition();
    dragging_ = true;
    e.use();
}

void ScrollRect::onDrag(PointerEvent& e) {
    Vec2 local;
    if (!dragging_ || !isActiveAndEnabled() || !localPointer(e, local)) return;
    // Placed from the start of the drag, not by steps: a pointer that overshot an edge must come
    // back to where the limit was reached before the content moves again.
    setContentPosition(clamp(contentStart_ + (local - pointerStart_)));
    e.use();
}

void ScrollRect::onEndDrag(PointerEvent& e) {
    if (dragging_) e.use();
    dragging_ = false;
}

void ScrollRect::lateUpdate() {
    float dt = Time::deltaTime();
    // A zero dt also has to stop here because the sampling below divides by it.
    if (dt <= 0 || !content) return;
    if (!horizontal) velocity_.x = 0;
    if (!vertical) velocity_.y = 0;
    Vec2 pos = contentPosition();
    if (!dragging_ && (velocity_.x != 0 || velocity_.y != 0)) {
        if (inertia) {
            // The power makes the decay independent of frame rate: at 0.135, half a second keeps
            // about 0.37 however it is split.
            float keep = std::pow(decelerationRate, dt);
            pos = pos + velocity_ * dt;
            velocity_ = velocity_ * keep;
            // Decay alone only approaches zero, so speeds below 1 are cut off.
            if (std::abs(velocity_.x) < 1) velocity_.x = 0;
            if (std::abs(velocity_.y) < 1) velocity_.y = 0;
        } else {
            velocity_ = {};
        }
        Vec2 c = clamp(pos);
        // Hitting an edge stops that axis only.
        if (c.x != pos.x) velocity_.x = 0;
        if (c.y != pos.y) velocity_.y = 0;
        setContentPosition(c);
    } else if (dragging_ && inertia) {
        Vec2 measured = (pos - previousContent_) * (1 / dt);
        // Smooths the sample: a dt of 0.02 moves the velocity a fifth of the way, and the cap at 1
        // prevents overshoot on long frames.
        velocity_ = velocity_ + (measured - velocity_) * std::min(1.0f, dt * 10);
    }
    previousContent_ = contentPosition();
}

void ScrollRect::onDisable() {
    // Later onDrag calls are ignored until a new drag begins.
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::describe(nlohmann::json& out) const {
    Vec2 n = normalizedPosition();
    out["normalizedPosition"] = {n.x, n.y};
    out["velocity"] = {velocity_.x, velocity_.y};
}

}  // namespace lark
