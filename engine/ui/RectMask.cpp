/*
 * Tests a screen point against the masks above an object.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace lark {

bool RectMask::passes(const GameObject& obj, Vec2 screen) {
    // Starts at obj itself; a mask without a RectTransform clips nothing.
    for (const GameObject* g = &obj; g; g = g->parent())
        if (auto* m = g->getComponent<RectMask>(); m && m->enabled())
            if (auto* rt = g->getComponent<RectTransform>(); rt && !rt->containsScreenPoint(screen))
                return false;
    return true;
}

}  // namespace lark
