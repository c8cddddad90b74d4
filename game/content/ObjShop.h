#pragma once
#include "engine/core/Prefab.h"

namespace lm {

// A shop entry: the template of a placeable object with its price in coins and gems.
// Content fills the template's name; the scene builder attaches the builder of that name.
struct ObjShop {
    lark::Prefab obj;
    int coint = 0;
    int gem = 0;
};

}  // namespace lm
