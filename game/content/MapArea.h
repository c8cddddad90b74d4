#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/content/DebrisPiece.h"

namespace lm {

// A locked map area: unlock level (also its gem price), coin price, shape and the debris on it.
struct MapArea {
    int idmap = 0;
    int level = 0;
    int coin = 0;
    lark::Vec2 center;
    lark::Vec2 size;
    std::string picture;
    std::vector<lark::Vec2> polygon;  // touch area, in units of size around the centre
    std::vector<DebrisPiece> debris;
};

}  // namespace lm
