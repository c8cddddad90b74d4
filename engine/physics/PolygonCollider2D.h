#pragma once
#include "engine/physics/Collider2D.h"

namespace lark {

// An area made of convex pieces in local units; a piece of more than 8 points is split into a fan.
class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<Vec2> points, bool trigger = false) {
        setPoints(std::move(points));
        isTrigger = trigger;
    }
    // One convex piece.
    void setPoints(std::vector<Vec2> points);
    void setPieces(std::vector<std::vector<Vec2>> pieces);
    void addPiece(std::vector<Vec2> points);
    const std::vector<std::vector<Vec2>>& pieces() const { return pieces_; }
    std::vector<std::vector<Vec2>> worldPieces() const override;

protected:
    std::size_t localPieceCount() const override { return pieces_.size(); }
    void localPiece(std::size_t i, std::vector<Vec2>& out) const override;
    std::size_t shapeKey() const override;

private:
    std::vector<std::vector<Vec2>> pieces_;
    std::size_t version_ = 1;
};

}  // namespace lark
