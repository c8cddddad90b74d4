/*
 * Recomputes the shrink factor on enable and in each lateUpdate, and applies just the change since
 * the last one to scale and position.
 */
#include "engine/ui/FitToParent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace lark {

void FitToParent::onEnable() {
    fit();
}

void FitToParent::lateUpdate() {
    fit();
}

void FitToParent::fit() {
    RectTransform* rt = gameObject()->getComponent<RectTransform>();
    if (!rt) return;
    Rect parent = rt->parentRect();
    float k = 1;
    if (room.x > 0 && parent.width > 0) k = std::min(k, parent.width / room.x);
    if (room.y > 0 && parent.height > 0) k = std::min(k, parent.height / room.y);
    if (k <= 0 || std::abs(k - applied_) < 1e-4f) return;
    // Relative to the factor already in the scale: going from 0.8 to 0.5 multiplies by 0.625.
    float f = k / applied_;
    Vec3 s = transform().localScale();
    transform().setLocalScale({s.x * f, s.y * f, s.z});
    rt->setAnchoredPosition(rt->anchoredPosition() * f);
    applied_ = k;
}

}  // namespace lark
