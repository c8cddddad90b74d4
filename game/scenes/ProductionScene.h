#pragma once
#include <string>

namespace lark {
class GameObject;
class Scene;
}  // namespace lark

namespace lm {

struct GamePlayBuild;
struct GameContent;
struct ObjShop;

// Production's part of the farm scene: the factory dialog (dialog 3) with one panel per factory kind, the
// slot-purchase dialog 6, the dragged product, the recipe card and the ready bubble, and the decoration
// that turns a placed factory shell into a working factory.
class ProductionScene {
public:
    ProductionScene() = delete;
    static constexpr int dialogNhamay = 3;
    static constexpr int dialogThemOsx = 6;

    static void build(GamePlayBuild& b);
    static void buildTemplates(GamePlayBuild& b);
    static void buildFactoryDialog(GamePlayBuild& b);
    static void buildSlotDialog(GamePlayBuild& b);
    // Registers, for every factory tag of the content, what a placed factory gets: its NhamayControll and
    // the ready bubble. Placement sets the factory number (idLuoi) after it, before the object starts.
    static void registerFactories(GamePlayBuild& b);

    // A factory shell as the building prefab makes one (picture, touch box, tag) for the shop entry at
    // index, decorated and numbered; for tests.
    static lark::GameObject* makeFactory(lark::Scene& scene, const GameContent& content, int shopIndex,
                                         int idLuoi, float x, float y);
};

}  // namespace lm
