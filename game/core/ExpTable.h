#pragma once
#include <array>

#include "game/core/Until.h"

namespace lm {

using TargetExp = std::array<int, Until::maxLevel + 1>;

// Experience needed to leave each level; the step above level 20 grows with the level the farm started at.
inline TargetExp makeTargetExp(int startLevel) {
    TargetExp t{};
    t[0] = 0;
    t[1] = 20;
    t[2] = 30;
    for (int k = 3; k <= 9; ++k) t[k] = t[k - 1] + t[k - 2];
    for (int k = 10; k <= 20; ++k) t[k] = t[k - 1] + t[k - 7];
    for (int k = 21; k <= Until::maxLevel; ++k) t[k] = t[k - 1] + 50 * startLevel;
    return t;
}

}  // namespace lm
