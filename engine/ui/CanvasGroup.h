#pragma once
#include "engine/core/Component.h"

namespace lark {

class GameObject;

// Fades and locks a whole interface subtree: alpha multiplies into every graphic below; interactable and
// blocksRaycasts apply to every widget below, unless a nested group ignores its parents.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the groups enclosing obj (obj included).
    static float alphaFor(const GameObject& obj);
    static bool interactableFor(const GameObject& obj);
    static bool blocksRaycastsFor(const GameObject& obj);
};

}  // namespace lark
