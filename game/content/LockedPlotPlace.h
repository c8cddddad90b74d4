#pragma once
#include "engine/core/Math.h"

namespace lm {

// One locked plot of a group's queue.
struct LockedPlotPlace {
    int levelUnlock = 0;
    lark::Vec2 pos;
};

}  // namespace lm
