#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace lm {

// A button of a tool popup: dragging it creates the tool it stands for at the button (sickle or basket,
// watering can, shovel, debris tool, feed bag).
class DragLuoiliem : public lark::Behaviour {
public:
    bool sinhLuoiliem = false;
    bool thucan = false;
    bool tuoinuoc = false;
    bool vatpham = false;
    bool xoacay = false;
    int idtuita = 0;

    // The feed bag maker; the pens set it, since the bag belongs to them.
    static inline std::function<void(int idtui, lark::Vec3 at)> sinhTuithucan;

    void onDrag(lark::PointerEvent& e) override;
    void describe(nlohmann::json& out) const override;

private:
    bool made_ = false;
};

}  // namespace lm
