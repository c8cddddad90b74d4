#pragma once
#include <string>

#include "engine/core/Math.h"

namespace lm {

// A building that is part of the farm from the start (warehouse, main house, order board, pet house).
struct FixedBuilding {
    std::string name;     // object name
    std::string tag;      // tag
    lark::Vec2 pos;       // world position
    lark::Vec2 size;      // size, world units
    std::string picture;  // picture

    bool covers(lark::Vec2 p) const {
        return p.x >= pos.x - size.x / 2 && p.x <= pos.x + size.x / 2 && p.y >= pos.y - size.y / 2 &&
               p.y <= pos.y + size.y / 2;
    }
};

}  // namespace lm
