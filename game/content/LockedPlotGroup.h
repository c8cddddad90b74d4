#pragma once
#include <string>
#include <vector>

#include "game/content/LockedPlotPlace.h"

namespace lm {

// The locked plots of one plot group, in the order they are opened.
struct LockedPlotGroup {
    std::string nameLodat;               // plot group
    std::vector<LockedPlotPlace> queue;  // locked plots in opening order
};

}  // namespace lm
