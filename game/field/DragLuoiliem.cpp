#include "game/field/DragLuoiliem.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/core/Farm.h"
#include "game/field/FieldHub.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

void DragLuoiliem::onDrag(lark::PointerEvent& e) {
    (void)e;
    FieldHub* field = FieldHub::current;
    Farm* f = farm();
    // The button is removed at the end of the frame; later drag events of that frame make nothing more.
    if (!field || !f || made_) return;
    lark::Vec3 at = transform().position();
    if (thucan) {
        if (sinhTuithucan) sinhTuithucan(idtuita, at);
    } else if (tuoinuoc) {
        field->_sinhBinhTuoinuoc(at.x, at.y, at.z);
    } else if (vatpham) {
        field->_sinhVatpham(idtuita, at.x, at.y, at.z);
    } else if (xoacay) {
        field->_sinhXengxoacay(at.x, at.y, at.z);
    } else {
        field->_sinhluoiliemthuhoach(at.x, at.y, at.z);
    }
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    if (p && p->checkHuongdan() && !thucan) f->destroyHand();
    if (!thucan) {
        made_ = true;
        lark::destroy(gameObject());
        closeEmptiedPopup();
    }
}

// The popup whose last tool was just taken out has nothing left to offer: it goes with it.
void DragLuoiliem::closeEmptiedPopup() {
    lark::GameObject* popup = gameObject();
    while (popup && !popup->getComponent<lark::Canvas>()) popup = popup->parent();
    if (!popup) return;
    for (DragLuoiliem* other : popup->getComponentsInChildren<DragLuoiliem>())
        if (other != this && !other->gameObject()->destroying()) return;
    lark::destroy(popup);
}

void DragLuoiliem::describe(nlohmann::json& out) const {
    out["thucan"] = thucan;
    out["tuoinuoc"] = tuoinuoc;
    out["vatpham"] = vatpham;
    out["xoacay"] = xoacay;
    out["idtuita"] = idtuita;
}

}  // namespace lm
