/*
 * Works out a column count from the constraint, then places the children in equal cells and
 * reports the size they take. layout and preferredSize both go through columns, which returns at
 * least 1, so their divisions by it are valid.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace lark {

namespace {
std::vector<RectTransform*> laidOut(GameObject& g) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < g.childCount(); ++i)
        if (GameObject* c = g.child(i); c->activeSelf() && !c->destroying())
            out.push_back(&RectTransform::of(*c));
    return out;
}
}  // namespace

int GridLayout::columns() const {
    int n = 0;
    for (int i = 0; i < gameObject()->childCount(); ++i)
        if (gameObject()->child(i)->activeSelf()) ++n;
    int count = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            return count;
        case Constraint::FixedRowCount:
            // Rounds up: 7 children in 3 rows need 3 columns.
            return std::max(1, (n + count - 1) / count);
        case Constraint::Flexible: {
            auto* rt = gameObject()->getComponent<RectTransform>();
            float width = rt ? rt->rect().width : 0;
            // A row of cells has one gap fewer than cells, so one spacing is added back: width 320
            // with cells of 100 and spacing 10 gives 330 / 110 = 3 columns.
            float room = width - paddingLeft - paddingRight + spacing.x;
            float step = cellSize.x + spacing.x;
            // The small addition keeps a quotient that rounding left just under a whole number
            // from losing a column.
            return step > 0 ? std::max(1, static_cast<int>(std::floor(room / step + 1e-4f))) : 1;
        }
    }
    return 1;
}

Vec2 GridLayout::preferredSize() const {
    int n = 0;
    for (int i = 0; i < gameObject()->childCount(); ++i)
        if (gameObject()->child(i)->activeSelf()) ++n;
    int cols = columns();
    // A row that is not full counts its real cells: 2 children in 5 columns are measured as 2
    // wide.
    int used = std::min(n, cols);
    int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    float w = paddingLeft + paddingRight + used * cellSize.x + std::max(0, used - 1) * spacing.x;
    float h = paddingTop + paddingBottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    return {w, h};
}

void GridLayout::layout() {
    int cols = columns();
    auto children = laidOut(*gameObject());
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* c = children[i];
        int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        c->setAnchors({0, 1}, {0, 1});
        c->sizeDelta = cellSize;
        float left = paddingLeft + col * (cellSize.x + spacing.x);
        float top = paddingTop + row * (cellSize.y + spacing.y);
        // Positions run from the parent's top left corner to the child's pivot, with y negative
        // going down. The first cell of 100 x 100 with a centred pivot and no padding lands at
        // (50, -50).
        c->setAnchoredPosition({left + cellSize.x * c->pivot.x, -top - cellSize.y * (1 - c->pivot.y)});
    }
}

}  // namespace lark
