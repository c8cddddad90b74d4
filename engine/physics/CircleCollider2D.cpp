/*
 * Draws a circle as a 16-point ring, which also feeds the bounds, while overlapPoint() tests the
 * true radius.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/core/Transform.h"

namespace lark {

std::vector<std::vector<Vec2>> CircleCollider2D::worldPieces() const {
    Vec3 s = transform().lossyScale();
    // abs() keeps a mirrored object's radius positive: radius 0.5 under scale (2, -3) gives 1.5.
    float r = radius * std::max(std::abs(s.x), std::abs(s.y));
    Vec2 c = transform().transformPoint(offset);
    std::vector<Vec2> ring;
    for (int i = 0; i < 16; ++i) {
        float a = i * 2 * std::numbers::pi_v<float> / 16;
        ring.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return {ring};
}

std::size_t CircleCollider2D::shapeKey() const {
    return std::hash<float>{}(radius) ^ 0x7f4a7c15u;
}

}  // namespace lark
