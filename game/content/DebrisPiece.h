#pragma once
#include <string>

#include "engine/core/Math.h"

namespace lm {

// One piece of debris of a map area; the first characters of its name tell which tool clears it.
struct DebrisPiece {
    std::string name;
    lark::Vec2 pos;
    std::string picture;
};

}  // namespace lm
