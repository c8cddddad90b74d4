#pragma once
#include <string>
#include <vector>

#include "game/content/Recipe.h"

namespace lm {

// The recipes of one factory kind, in the order its recipe strip shows them.
struct FactoryKind {
    std::string tag;              // the factory's tag
    int idPanelNhamay = 0;        // its panel in the factory dialog
    std::string unlockPanel;      // the rewarded-unlock panel of its recipes ("Nhamaypanel"); empty if none
    std::vector<Recipe> recipes;  // what it makes
};

}  // namespace lm
