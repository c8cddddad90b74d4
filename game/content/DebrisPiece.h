#pragma once
#include <string>

#include "engine/core/Math.h"

namespace lm {

// One piece of debris of a map area; the first characters of its name tell which tool clears it.
struct DebrisPiece {
    std::string name;     // kind of debris (its name selects the tool)
    lark::Vec2 pos;       // world position
    std::string picture;  // picture
};

}  // namespace lm
