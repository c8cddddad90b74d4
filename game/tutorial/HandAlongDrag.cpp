/*
 * Places its object on a looping path, working the position out afresh each frame from one timer
 * wrapped by fmod.
 */
#include "game/tutorial/HandAlongDrag.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace lm {

void HandAlongDrag::update() {
    if (path.empty()) return;
    float legs = static_cast<float>(path.size() - 1);
    float loop = rest + perPoint * legs + rest;  // rest on the tool, drag, a short hold at the end
    t_ = std::fmod(t_ + static_cast<float>(lark::Time::deltaTime()), loop);
    lark::Vec3 at = path.front();
    float moving = t_ - rest;
    if (moving > 0 && legs > 0) {
        float leg = std::min(moving / perPoint, legs);
        // The cap keeps path[i + 1] in range: with three points, leg 2 gives i = 1 and fraction 1,
        // which is the last point.
        auto i = static_cast<std::size_t>(std::min(std::floor(leg), legs - 1));
        at = lark::lerp(path[i], path[i + 1], leg - static_cast<float>(i));
    }
    transform().setLocalPosition(at);
}

}  // namespace lm
