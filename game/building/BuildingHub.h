#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace lm {

class MoveObj;
class ShopController;

// The building part of the hub: the world groups placed objects live under, the object the move buttons
// act on and the shop, with the operations on them. The hub inherits it, so call sites read `gm->moveObj`
// and `gm->btnTickClick()`.
class BuildingHub {
public:
    // The farm scene's building part while the scene lives (the hub is it), or null.
    static inline BuildingHub* current = nullptr;

    lark::Handle<lark::GameObject> tfTrangtri;    // decorations
    lark::Handle<lark::GameObject> tfNhamay;      // factories and the well
    lark::Handle<lark::GameObject> tfChuong;      // pens
    lark::Handle<lark::GameObject> tfHangrao;     // fence and road pieces
    lark::Handle<lark::GameObject> tfHouse;       // the fixed buildings
    lark::Handle<lark::GameObject> tfLuoi;        // the placement grid "Grounds"
    lark::Handle<lark::GameObject> groupBtnMove;  // remove, rotate and confirm buttons
    lark::Handle<MoveObj> moveObj;                // the object the move buttons act on
    lark::Handle<lark::GameObject> objInstance;   // the object the remove button destroys
    lark::Handle<ShopController> shopController;  // the shop dialog's controller

    // The move buttons.
    void btnRotationClick();
    void btnTickClick();
    void btnRemoveClick();
    // Switches the tap colliders of every placed object and fixed building (off while one moves).
    void tatBoxClick(bool check);
    // Puts a placed object under the world group of its kind.
    void setParent(lark::GameObject* obj);
    // Rebuilds every placed object from the grid records.
    void loadObjLuoi();
};

}  // namespace lm
