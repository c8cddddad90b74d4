#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/InterfaceIndex.h"

namespace lark {

class GameObject;
class Graphic;

// Finds interface elements under a screen point, topmost first: by canvas layer and order, then by place in
// the hierarchy (later children draw on top). Groups that do not block raycasts and masks are respected.
class UiRaycaster {
public:
    static std::vector<Graphic*> raycastAll(Vec2 screen);
    static GameObject* raycast(Vec2 screen);
    // Every visible graphic in drawing order, back to front (what the drawing back end paints).
    static std::vector<Graphic*> drawOrder();
    // The same with what each graphic's ancestors make of it (fade, clip), into a list the caller keeps.
    static void drawOrderInto(std::vector<InterfaceIndex::Found>& out);
};

}  // namespace lark
