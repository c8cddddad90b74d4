#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace lark {
class ScrollRect;
}

namespace lm {

class LoadDialogNhamay;

// A recipe button of the strip: sideways drags scroll the strip, pulling it upward makes the product that
// is dropped on a free slot.
class DragItemMake : public lark::Behaviour {
public:
    static constexpr float pullDistance = 0.5f;  // world units upward before the product comes out

    lark::Handle<LoadDialogNhamay> loadDialogNhamay;
    lark::Vec2 vitricu;
    int idsp = 0;
    lark::Handle<lark::ScrollRect> scrollRect;

    void onPointerDown(lark::PointerEvent& e) override;
    void onBeginDrag(lark::PointerEvent& e) override;
    void onDrag(lark::PointerEvent& e) override;
    void onEndDrag(lark::PointerEvent& e) override;
    void describe(nlohmann::json& out) const override;
};

}  // namespace lm
