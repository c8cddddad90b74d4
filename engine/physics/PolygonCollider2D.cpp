/*
 * Stores a shape as a list of pieces and counts its changes. Any code that alters pieces_ must
 * also raise version_, because shapeKey() looks at that count and not at the points. Setting
 * identical points therefore still causes a rebuild.
 */
#include "engine/physics/PolygonCollider2D.h"

namespace lark {

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
    pieces_.clear();
    pieces_.push_back(std::move(points));
    ++version_;
}

void PolygonCollider2D::setPieces(std::vector<std::vector<Vec2>> pieces) {
    pieces_ = std::move(pieces);
    ++version_;
}

void PolygonCollider2D::addPiece(std::vector<Vec2> points) {
    pieces_.push_back(std::move(points));
    ++version_;
}

void PolygonCollider2D::localPiece(std::size_t i, std::vector<Vec2>& out) const {
    // Copies into the caller's buffer, reusing its capacity; i must be a valid index.
    out.assign(pieces_[i].begin(), pieces_[i].end());
}

std::vector<std::vector<Vec2>> PolygonCollider2D::worldPieces() const {
    std::vector<std::vector<Vec2>> out;
    for (auto& p : pieces_) out.push_back(toWorld(p));
    return out;
}

std::size_t PolygonCollider2D::shapeKey() const {
    return version_ * 0x9e3779b97f4a7c15ull;
}

}  // namespace lark
