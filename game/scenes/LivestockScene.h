#pragma once
#include <string>

#include "engine/core/Math.h"

namespace lark {
class GameObject;
class Scene;
}  // namespace lark

namespace lm {

struct GamePlayBuild;
struct ObjShop;

// The livestock part of the farm scene: what pens and the well add to their placed objects, the feed popup
// and bag, the pet templates and the pet's spot.
class LivestockScene {
public:
    LivestockScene() = delete;

    static void build(GamePlayBuild& b);
    static void buildFeedTemplates(GamePlayBuild& b);
    static void registerPlaceables(GamePlayBuild& b);
    static void buildPets(GamePlayBuild& b);

    // A placed object's shell as placement leaves it (picture, touch area, tag and name), decorated by its
    // kind; tests place with it.
    static lark::GameObject* placeShell(lark::Scene& scene, const std::string& tag, const ObjShop& entry,
                                        const std::string& picture, lark::Vec2 size, lark::Vec2 pos);
};

}  // namespace lm
