#pragma once
#include <string>
#include <vector>

namespace lm {

// The pictures the level-up dialog shows for one level (an entry of DataLevel).
struct LevelIcons {
    std::vector<std::string> icons;  // pictures of what the level unlocks
};

}  // namespace lm
