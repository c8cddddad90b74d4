/*
 * Maps a pointer's x along the slider's rect to a value between the two bounds and places fill and
 * handle by it. Setters and pointer handlers end in set(), which stores the value and updates the
 * visuals before it calls back, so listeners find both current.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"

namespace lark {

bool Slider::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::interactableFor(*gameObject());
}

void Slider::setValue(float v) {
    set(v, true);
}

void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero.
    if (maxValue == minValue) return 0;
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::setNormalizedValue(float t) {
    set(minValue + (maxValue - minValue) * t, true);
}

void Slider::set(float v, bool notify) {
    // minValue may be the larger one, but std::clamp needs ordered bounds.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) return;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    updateVisuals();
    if (!notify) return;
    // Iterates a copy, so a callback may add listeners without invalidating the loop.
    auto callbacks = onValueChanged;
    for (auto& fn : callbacks)
        if (fn) fn(value_);
}

void Slider::setFromPointer(const PointerEvent& e) {
    RectTransform* rt = gameObject()->getComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->rect();
    if (r.width <= 0) return;
    Vec2 local = transform().inverseTransformPoint(e.worldPosition());
    // With r.x at -100 and a width of 200, a local x of 50 gives 0.75.
    setNormalizedValue(std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f));
}

void Slider::onPointerDown(PointerEvent& e) {
    if (!isInteractable()) return;
    setFromPointer(e);
    e.use();
}

void Slider::onBeginDrag(PointerEvent& e) {
    // Claims the drag without changing the value; onDrag does that.
    if (isInteractable()) e.use();
}

void Slider::onDrag(PointerEvent& e) {
    if (!isInteractable()) return;
    setFromPointer(e);
    e.use();
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->setAnchors({0, 0}, {t, 1});
        // Zeroed after the anchors change, so the part lands on its new reference point.
        fill->setAnchoredPosition({0, 0});
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->setAnchors({t, 0}, {t, 1});
        handle->setAnchoredPosition({0, 0});
    }
}

void Slider::describe(nlohmann::json& out) const {
    out["value"] = value_;
}

}  // namespace lark
