#pragma once
#include "engine/physics/Collider2D.h"

namespace lark {

// A round area; under a non-uniform scale the larger axis scale sets the radius.
class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float r, bool trigger = false) : radius(r) { isTrigger = trigger; }
    float radius = 0.5f;
    std::vector<std::vector<Vec2>> worldPieces() const override;

protected:
    std::size_t localPieceCount() const override { return 0; }
    void localPiece(std::size_t, std::vector<Vec2>& out) const override { out.clear(); }
    bool isCircle() const override { return true; }
    float circleRadius() const override { return radius; }
    std::size_t shapeKey() const override;
};

}  // namespace lark
