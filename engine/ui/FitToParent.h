#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace lark {

// Shrinks an interface element while its parent's rect is smaller than `room`, the size the element was
// laid out for, and brings it that much nearer its anchor, so a layout made for a wide window still fits a
// narrow or portrait one. It never grows the element, and it multiplies its scale, so animations that
// scale it too still compose.
class FitToParent : public Behaviour {
public:
    FitToParent() = default;
    explicit FitToParent(Vec2 needed) : room(needed) {}

    Vec2 room{0, 0};  // reference pixels; 0 on an axis: that axis never shrinks it
    // The shrink applied now (1: none).
    float factor() const { return applied_; }
    void fit();

    void onEnable() override;
    void lateUpdate() override;

private:
    float applied_ = 1;
};

}  // namespace lark
