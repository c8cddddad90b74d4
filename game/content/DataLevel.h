#pragma once
#include <vector>

#include "game/content/LevelIcons.h"

namespace lm {

// The pictures of what each level brings, indexed by level.
struct DataLevel {
    std::vector<LevelIcons> data;
};

}  // namespace lm
