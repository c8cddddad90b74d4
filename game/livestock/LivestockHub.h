#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"

namespace lm {

class MouseDownConvat;

// The livestock part of the farm scene: the feed popup and the dragged feed bag, the last tapped animal and
// the spot where the pet lives, with the operations that make them. The hub inherits it, so every call site
// reads `gm->mouseDownConvat`.
class LivestockHub {
public:
    // The farm scene's livestock part while the scene lives (the hub is it), or null.
    static inline LivestockHub* current = nullptr;

    lark::Prefab objDragTuithucan;         // the feed popup over a pen, with its draggable bag button
    lark::Prefab objTuithucan;             // the dragged feed bag (tag "tuithucan")
    lark::Handle<lark::GameObject> tuita;  // the one live feed bag
    lark::Handle<MouseDownConvat> mouseDownConvat;  // the last tapped animal; popups act on it
    lark::Handle<lark::GameObject> objPosPes;       // the pet's spot; the pet is its child

    // The feed popup of a pen at a point, showing the stock of feed idtui.
    void _sinhObjCanvasTuiTA(int idtui, float x, float y, float z);
    // The feed bag dragged out of that popup, made once under the finger.
    void _sinhtuithucan(int idtui, float x, float y, float z);
    // At start: the shown pet is created at its spot.
    void loadPest();
    // The time-left popup of a pet, without price or buttons.
    void showCVPets(lark::GameObject* obj, int timeLife);
};

}  // namespace lm
