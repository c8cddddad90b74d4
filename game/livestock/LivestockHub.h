#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"

namespace lm {

class MouseDownConvat;

// The livestock part of the hub's state: the feed popup and the dragged feed bag, the last tapped animal and
// the spot where the pet lives. The hub inherits it, so every call site reads `gm->mouseDownConvat`.
struct LivestockHub {
    // The farm scene's livestock part while the scene lives (the hub is it), or null.
    static inline LivestockHub* current = nullptr;

    lark::Prefab objDragTuithucan;         // the feed popup over a pen, with its draggable bag button
    lark::Prefab objTuithucan;             // the dragged feed bag (tag "tuithucan")
    lark::Handle<lark::GameObject> tuita;  // the one live feed bag
    lark::Handle<MouseDownConvat> mouseDownConvat;  // the last tapped animal; popups act on it
    lark::Handle<lark::GameObject> objPosPes;       // the pet's spot; the pet is its child
};

}  // namespace lm
