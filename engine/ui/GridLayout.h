#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace lark {

// Lays its active children out in a grid of equal cells, row by row from the top left.
class GridLayout : public Behaviour {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 1;

    // Positions the children now; it also runs every frame after lateUpdate calls.
    void layout();
    int columns() const;
    // The size the children need (padding included), for sizing a scroll view's content.
    Vec2 preferredSize() const;

    void onEnable() override { layout(); }
    void lateUpdate() override { layout(); }
};

}  // namespace lark
