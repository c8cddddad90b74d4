/*
 * Turns a completed tap into a call on its plot, where checkXeng picks xoaCayll over chotuoinuoc;
 * without a plot the tap is dropped.
 */
#include "game/field/MouseDownTuoinuoc.h"

#include <nlohmann/json.hpp>

#include "game/field/OdatControll.h"
#include "game/ui/WorldTap.h"

namespace lm {

void MouseDownTuoinuoc::onMouseDown() {
    WorldTap::touchDown(mouseTime, vitricu);
}

void MouseDownTuoinuoc::onMouseUp() {
    if (!WorldTap::touchUp(mouseTime, vitricu) || !odatControll) return;
    if (checkXeng)
        odatControll->xoaCayll();
    else
        odatControll->chotuoinuoc();
}

void MouseDownTuoinuoc::describe(nlohmann::json& out) const {
    out["checkXeng"] = checkXeng;
}

}  // namespace lm
