#pragma once
#include <string>
#include <vector>

#include "game/content/LockedPlotPlace.h"

namespace lm {

// The locked plots of one plot group, in the order they are opened.
struct LockedPlotGroup {
    std::string nameLodat;
    std::vector<LockedPlotPlace> queue;
};

}  // namespace lm
