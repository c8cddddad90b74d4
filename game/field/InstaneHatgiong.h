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
    lark::Vec2 vitricu;                         // where the press began
    int idhatgiong = 0;                         // the seed's item id
    int levelUnlock = 0;                        // level that unlocks the seed
    lark::Handle<lark::ScrollRect> scrollRect;  // the bar that scrolls under a sideways drag

    // Whether the current press turned into a drag; a drag that ends over the button is no tap.
    bool dragged = false;  // this press pulled a seed out

    void onPointerDown(lark::PointerEvent& e) override;
    void onBeginDrag(lark::PointerEvent& e) override;
    void onDrag(lark::PointerEvent& e) override;
    void onEndDrag(lark::PointerEvent& e) override;
    void describe(nlohmann::json& out) const override;

    // Child 2 is the lock overlay.
    bool locked() const;
};

}  // namespace lm
