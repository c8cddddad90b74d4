#pragma once
#include <string>

#include "engine/core/Math.h"

namespace lm {

// A building that is part of the farm from the start (warehouse, main house, order board, pet house).
struct FixedBuilding {
    std::string name;
    std::string tag;
    lark::Vec2 pos;
    lark::Vec2 size;
    std::string picture;

    bool covers(lark::Vec2 p) const {
        return p.x >= pos.x - size.x / 2 && p.x <= pos.x + size.x / 2 && p.y >= pos.y - size.y / 2 &&
               p.y <= pos.y + size.y / 2;
    }
};

}  // namespace lm
