/*
 * Supplies a rectangle as one four-corner piece around the local origin, leaving offset and
 * transform to toWorld(); a size of (2, 4) gives corners from (-1, -2) to (1, 2).
 */
#include "engine/physics/BoxCollider2D.h"

#include <cstring>
#include <functional>

namespace lark {

void BoxCollider2D::localPiece(std::size_t, std::vector<Vec2>& out) const {
    float w = size.x / 2, h = size.y / 2;
    out.assign({{-w, -h}, {w, -h}, {w, h}, {-w, h}});
}

std::vector<std::vector<Vec2>> BoxCollider2D::worldPieces() const {
    std::vector<Vec2> local;
    localPiece(0, local);
    return {toWorld(local)};
}

std::size_t BoxCollider2D::shapeKey() const {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &size, sizeof bits);
    return std::hash<std::uint64_t>{}(bits) ^ 0x9e3779b9u;
}

}  // namespace lark
