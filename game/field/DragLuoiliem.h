#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace lm {

// A button of a tool popup: dragging it creates the tool it stands for at the button (sickle or basket,
// watering can, shovel, debris tool, feed bag).
class DragLuoiliem : public lark::Behaviour {
public:
    bool sinhLuoiliem = false;  // drags out the sickle or basket
    bool thucan = false;        // drags out a feed bag
    bool tuoinuoc = false;      // drags out the watering can
    bool vatpham = false;       // drags out a debris tool
    bool xoacay = false;        // drags out the shovel
    int idtuita = 0;            // item id of the bag or tool

    // The feed bag maker; the pens set it, since the bag belongs to them.
    static inline std::function<void(int idtui, lark::Vec3 at)> sinhTuithucan;

    void onDrag(lark::PointerEvent& e) override;
    void describe(nlohmann::json& out) const override;

private:
    void closeEmptiedPopup();
    bool made_ = false;
};

}  // namespace lm
