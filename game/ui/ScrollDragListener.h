#pragma once
#include <functional>

#include "engine/core/Behaviour.h"

namespace lm {

// Tells its owner when the scroll view on the same object starts being dragged.
class ScrollDragListener : public lark::Behaviour {
public:
    std::function<void()> onDragStart;

    void onBeginDrag(lark::PointerEvent&) override {
        if (onDragStart) onDragStart();
    }
};

}  // namespace lm
