/*
 * Derives a graphic's canvas, faded colour and visibility from its own object and those above it,
 * afresh on each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace lark {

RectTransform& Graphic::rectTransform() const {
    return RectTransform::of(*gameObject());
}

Canvas* Graphic::canvas() const {
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (auto* c = g->getComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

Color Graphic::effectiveColor() const {
    Color c = color;
    // Fades the copy alone; a colour alpha of 0.8 under a group of 0.5 gives 0.4.
    c.a *= CanvasGroup::alphaFor(*gameObject());
    return c;
}

bool Graphic::visible() const {
    return isActiveAndEnabled() && canvas() != nullptr;
}

}  // namespace lark
