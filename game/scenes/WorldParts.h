#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace lark {
class GameObject;
class Scene;
}  // namespace lark

// Small pieces the farm's scene builders put in the world.
namespace lm::world {

// A child of parent showing picture at a local position.
lark::GameObject* sprite(lark::Scene& s, lark::GameObject* parent, const std::string& name,
                         const std::string& picture, lark::Vec3 local, const std::string& layer = "Default",
                         int order = 0);

// The corners of a rectangle of this size round centre, for a polygon touch area.
std::vector<lark::Vec2> box(lark::Vec2 size, lark::Vec2 centre = {0, 0});

}  // namespace lm::world
