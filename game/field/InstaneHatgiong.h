#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace lark {
class ScrollRect;
}

namespace lm {

// A seed button of the seed bar: sideways drags scroll the bar, pulling it up or down takes the seed out.
class InstaneHatgiong : public lark::Behaviour {
public:
    lark::Vec2 vitricu;
    int idhatgiong = 0;
    int levelUnlock = 0;
    lark::Handle<lark::ScrollRect> scrollRect;

    // Whether the current press turned into a drag; a drag that ends over the button is no tap.
    bool dragged = false;

    void onPointerDown(lark::PointerEvent& e) override;
    void onBeginDrag(lark::PointerEvent& e) override;
    void onDrag(lark::PointerEvent& e) override;
    void onEndDrag(lark::PointerEvent& e) override;
    void describe(nlohmann::json& out) const override;

    // Child 2 is the lock overlay.
    bool locked() const;
};

}  // namespace lm
