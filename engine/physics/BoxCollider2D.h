#pragma once
#include "engine/physics/Collider2D.h"

namespace lark {

// A rectangular area centred on the object (plus offset).
class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size_, bool trigger = false) : size(size_) { isTrigger = trigger; }
    Vec2 size{1, 1};
    std::vector<std::vector<Vec2>> worldPieces() const override;

protected:
    std::size_t localPieceCount() const override { return 1; }
    void localPiece(std::size_t i, std::vector<Vec2>& out) const override;
    std::size_t shapeKey() const override;
};

}  // namespace lark
