#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace lm {

// The gift balloon: its route (point 0 the hovering point, the others edge points) and timing.
struct BalloonRoute {
    std::vector<lark::Vec2> tfKhicau;  // the route's points
    int timeDelayKhicau = 0;           // seconds between visits
    float speed = 1;                   // flight speed
    std::string picture;               // the balloon
    std::string iconCoin;              // coin gift picture
    std::string iconDiamod;            // diamond gift picture
};

}  // namespace lm
