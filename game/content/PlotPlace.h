#pragma once
#include <string>

#include "engine/core/Math.h"

namespace lm {

// A plot that exists from the first run: its group, its number within the group and its place.
struct PlotPlace {
    std::string loodat;
    int idOdat = 0;
    lark::Vec2 pos;
};

}  // namespace lm
