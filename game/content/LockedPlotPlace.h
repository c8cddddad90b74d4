#pragma once
#include "engine/core/Math.h"

namespace lm {

// One locked plot of a group's queue.
struct LockedPlotPlace {
    int levelUnlock = 0;  // level from which it can be opened
    lark::Vec2 pos;       // world position
};

}  // namespace lm
