#pragma once
#include <vector>

#include "game/content/ItemOrder.h"

namespace lm {

// One recipe button of a factory: the product, three material slots (quantity 0 = empty) and its level.
struct Recipe {
    int idsp = 0;                     // the product's item id
    std::vector<ItemOrder> itemNedd;  // materials
    int levelUnlock = 0;              // level that unlocks it
    int videoSlot = -1;               // its slot on the kind's unlock panel: a video opens it early; -1 none
};

}  // namespace lm
