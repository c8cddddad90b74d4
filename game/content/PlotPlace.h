#pragma once
#include <string>

#include "engine/core/Math.h"

namespace lm {

// A plot that exists from the first run: its group, its number within the group and its place.
struct PlotPlace {
    std::string loodat;  // plot group
    int idOdat = 0;      // plot number
    lark::Vec2 pos;      // world position
};

}  // namespace lm
