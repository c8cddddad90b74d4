/*
 * Passes a tap on a bubble's good to whichever owners are linked. The press and the release hand
 * the same mouseTime and vitricu to WorldTap, and a release it refuses collects nothing.
 */
#include "game/production/MouseDownObjThuhoachNhamay.h"

#include <nlohmann/json.hpp>

#include "game/field/OdatControll.h"
#include "game/production/NhamayControll.h"
#include "game/ui/WorldTap.h"

namespace lm {

void MouseDownObjThuhoachNhamay::onMouseDown() {
    WorldTap::touchDown(mouseTime, vitricu);
}

void MouseDownObjThuhoachNhamay::onMouseUp() {
    if (!WorldTap::touchUp(mouseTime, vitricu)) return;
    if (NhamayControll* n = nhamayControll.get()) n->thuhoach(id);
    if (giengController) giengController();
    if (OdatControll* o = odatControll.get()) {
        // The flag picks which of the plot's two operations the tap runs.
        if (checkXeng)
            o->xoaCayll();
        else
            o->chotuoinuoc();
    }
    if (petsControll) petsControll();
}

void MouseDownObjThuhoachNhamay::describe(nlohmann::json& out) const {
    out["id"] = id;
    out["checkXeng"] = checkXeng;
    out["factory"] = static_cast<bool>(nhamayControll);
}

}  // namespace lm
