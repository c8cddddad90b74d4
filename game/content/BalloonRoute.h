#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace lm {

// The gift balloon: its route (point 0 the hovering point, the others edge points) and timing.
struct BalloonRoute {
    std::vector<lark::Vec2> tfKhicau;
    int timeDelayKhicau = 0;
    float speed = 1;
    std::string picture;
    std::string iconCoin;
    std::string iconDiamod;
};

}  // namespace lm
