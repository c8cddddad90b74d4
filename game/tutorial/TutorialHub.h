#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"

namespace lm {

// The tutorial's part of the hub's state: the hand templates, the mentor dialog and the plots the first
// stages point at. The hub inherits it, so call sites read `gm->handHd`.
struct TutorialHub {
    // The farm scene's tutorial part while the scene lives (the hub is it), or null.
    static inline TutorialHub* current = nullptr;

    // Hand templates by kind: 0 the plain pointing hand, 1 over the sickle popup, 2 over the seed bar,
    // 3 spare, 4 over a new factory, 5 over a tapped pen.
    std::vector<lark::Prefab> handHd;
    lark::Handle<lark::GameObject> dialogNVHD;  // the mentor dialog
    int objOdat0 = 0;                           // number of the "Odat dat" plot the harvest stage starts at
    int objOdat3 = 2;                           // number of the plot the planting stage empties and points at
    std::vector<int> odatLuathuhoach;           // numbers of the ripe wheat plots of the harvest stage
};

}  // namespace lm
