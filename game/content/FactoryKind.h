#pragma once
#include <string>
#include <vector>

#include "game/content/Recipe.h"

namespace lm {

// The recipes of one factory kind, in the order its recipe strip shows them.
struct FactoryKind {
    std::string tag;
    int idPanelNhamay = 0;
    std::vector<Recipe> recipes;
};

}  // namespace lm
