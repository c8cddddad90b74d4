#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace lm {

// What the scene needs to build the template of one shop entry (the prices live in its ObjShop).
struct ShopEntry {
    int index = 0;
    std::string obj;  // object name; pens are recognised by its first ten characters
    std::string tag;
    std::string label;  // English shop label, translated through the label table
    int levelUnlock = 0;
    std::string picture;
    lark::Vec2 size;
    int idPanelNhamay = -1;             // factories: panel of the factory dialog
    int idSp = -1;                      // the well: its product
    std::vector<std::string> variants;  // fences: the pictures the rotate button steps through
};

}  // namespace lm
