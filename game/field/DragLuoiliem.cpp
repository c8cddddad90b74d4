#include "game/field/DragLuoiliem.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/hub/GameManagerControll.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

void DragLuoiliem::onDrag(lark::PointerEvent& e) {
    (void)e;
    GameManagerControll* h = GameManagerControll::instance.get();
    // The button is removed at the end of the frame; later drag events of that frame make nothing more.
    if (!h || made_) return;
    lark::Vec3 at = transform().position();
    if (thucan) {
        if (sinhTuithucan) sinhTuithucan(idtuita, at);
    } else if (tuoinuoc) {
        h->_sinhBinhTuoinuoc(at.x, at.y, at.z);
    } else if (vatpham) {
        h->_sinhVatpham(idtuita, at.x, at.y, at.z);
    } else if (xoacay) {
        h->_sinhXengxoacay(at.x, at.y, at.z);
    } else {
        h->_sinhluoiliemthuhoach(at.x, at.y, at.z);
    }
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    if (p && p->checkHuongdan() && !thucan) h->destroyHand();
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
