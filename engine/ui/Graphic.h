#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace lark {

class Canvas;
class RectTransform;

// A drawable interface element (Image, Text): colour, raycast target, the canvas it belongs to.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    // The nearest canvas above (or on) this object.
    Canvas* canvas() const;
    // The colour with every enclosing CanvasGroup's alpha applied.
    Color effectiveColor() const;
    // Active, enabled, and not faded out by a group of alpha 0.
    bool visible() const;
};

}  // namespace lark
