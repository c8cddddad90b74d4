#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace lark {
class Collider2D;
}

namespace lm {

class LoadDialogNhamay;

// Production's part of the hub: the dragged product of the factory dialog, the drop colliders of the
// factory panels and the slot being bought, with the operations on them. The hub inherits it, so call
// sites read `gm->objMake` and `gm->_showDialogThemOsx(panel)`.
class ProductionHub {
public:
    // The farm scene's production part while the scene lives (the hub is it), or null.
    static inline ProductionHub* current = nullptr;

    lark::Prefab objMake;                                      // the product dragged out of a recipe strip
    std::vector<lark::Handle<lark::Collider2D>> box2D;         // every drop collider of the factory panels
    lark::Handle<LoadDialogNhamay> panelSx;                    // the panel whose slot is being bought
    std::vector<lark::Handle<LoadDialogNhamay>> panelsNhamay;  // the factory dialog's panels by idPanelNhamay
    lark::Handle<lark::GameObject> objMakeDrag;                // the dragged product while it lives
    // Drop colliders that were on when the slot dialog switched them all off; switched back on after it.
    std::vector<lark::Handle<lark::Collider2D>> box2DOn;

    // The dragged product of a recipe, at pos, showing item id and carrying product idsp.
    lark::GameObject* _sinhObjMake(lark::Vec3 pos, int id, int idsp);
    // The slot purchase dialog for a panel's locked slot.
    void _showDialogThemOsx(LoadDialogNhamay* obj);
    void setDialogMokhoaSx(int k);
    void btnYesMothemOsxClick();
    // Off: every drop collider that is on goes off; on: those come back.
    void setBox2DPanelSx(bool check);
};

}  // namespace lm
