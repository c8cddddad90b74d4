#include "engine/physics/BoxCollider2D.h"

#include <cstring>
#include <functional>

namespace lark {

std::vector<std::vector<Vec2>> BoxCollider2D::localPieces() const {
    float w = size.x / 2, h = size.y / 2;
    return {{{-w, -h}, {w, -h}, {w, h}, {-w, h}}};
}

std::vector<std::vector<Vec2>> BoxCollider2D::worldPieces() const {
    return {toWorld(localPieces()[0])};
}

std::size_t BoxCollider2D::shapeKey() const {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &size, sizeof bits);
    return std::hash<std::uint64_t>{}(bits) ^ 0x9e3779b9u;
}

}  // namespace lark
