#pragma once
#include <string>

#include "engine/core/Math.h"

namespace lm {

// One cell of the placement grid; its index among the grid's cells is its cell id.
struct GridCell {
    lark::Vec2 pos;
    std::string
        reserved;  // why nothing can stand here (it lies under a fixed building); empty for usable cells
};

}  // namespace lm
