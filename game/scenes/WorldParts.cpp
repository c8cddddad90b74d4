/*
 * Helpers for world objects: one makes a child that shows a picture, the other works out the
 * corners of a touch area.
 */
#include "game/scenes/WorldParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

namespace lm::world {

lark::GameObject* sprite(lark::Scene& s, lark::GameObject* parent, const std::string& name,
                         const std::string& picture, lark::Vec3 local, const std::string& layer, int order) {
    lark::GameObject* obj = s.createObject(name, parent);
    obj->transform().setLocalPosition(local);
    obj->addComponent<lark::SpriteRenderer>(picture, layer, order);
    return obj;
}

// Corners run counterclockwise from the bottom left: size {2, 1} round {0, 0} gives (-1, -0.5),
// (1, -0.5), (1, 0.5), (-1, 0.5).
std::vector<lark::Vec2> box(lark::Vec2 size, lark::Vec2 centre) {
    return {{centre.x - size.x / 2, centre.y - size.y / 2},
            {centre.x + size.x / 2, centre.y - size.y / 2},
            {centre.x + size.x / 2, centre.y + size.y / 2},
            {centre.x - size.x / 2, centre.y + size.y / 2}};
}

}  // namespace lm::world
