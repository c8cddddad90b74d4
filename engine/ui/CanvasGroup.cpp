/*
 * Combines the enabled CanvasGroups on an object and its ancestors by walking up from the object.
 * Alphas multiply, so 0.5 inside 0.5 gives 0.25, while a single false flag settles the other two
 * answers.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace lark {

float CanvasGroup::alphaFor(const GameObject& obj) {
    float a = 1;
    for (const GameObject* g = &obj; g; g = g->parent())
        if (auto* cg = g->getComponent<CanvasGroup>(); cg && cg->enabled()) {
            a *= cg->alpha;
            if (cg->ignoreParentGroups) break;
        }
    return a;
}

bool CanvasGroup::interactableFor(const GameObject& obj) {
    for (const GameObject* g = &obj; g; g = g->parent())
        if (auto* cg = g->getComponent<CanvasGroup>(); cg && cg->enabled()) {
            // The flag is read before ignoreParentGroups, so a group cut off from its parents
            // still applies its own lock.
            if (!cg->interactable) return false;
            if (cg->ignoreParentGroups) break;
        }
    return true;
}

bool CanvasGroup::blocksRaycastsFor(const GameObject& obj) {
    for (const GameObject* g = &obj; g; g = g->parent())
        if (auto* cg = g->getComponent<CanvasGroup>(); cg && cg->enabled()) {
            if (!cg->blocksRaycasts) return false;
            if (cg->ignoreParentGroups) break;
        }
    return true;
}

}  // namespace lark
