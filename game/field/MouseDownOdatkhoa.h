#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/time/Coroutine.h"

namespace lm {

// A locked plot of a group's queue: only the first one of the queue shows its marker and opens the
// plot-opening dialog, once the player's level allows it.
class MouseDownOdatkhoa : public lark::Behaviour {
public:
    float mouseTime = 0;                 // when the press began (tap rule)
    lark::Vec2 vitricu;                  // where the press began (tap rule)
    int levelUnlock = 0;                 // level from which it can be opened
    std::string nameLodat = "Odat dat";  // its plot group
    bool click = false;                  // its opening dialog is being shown

    void onMouseDown() override;
    void onMouseUp() override;
    void describe(nlohmann::json& out) const override;

    int getCoinBuyOdatByLevel() const;
    int getGemBuyOdatByLevel() const;
    lark::Task delayClick();
    void _camView();
    // Whether the next-to-open marker (child 0) is shown.
    bool markerShown() const;
    void setTouchEnabled(bool on);
};

}  // namespace lm
