#pragma once

namespace lm {

struct GamePlayBuild;

// The building part of the farm scene: the placement grid "Grounds", the move buttons, the world groups,
// the templates of every placeable object and of the pets, and the shop dialog with its tabs.
class BuildingScene {
public:
    BuildingScene() = delete;

    // Needs the hub, the display and the dialogs canvas of b.
    static void build(GamePlayBuild& b);

    static void buildGroups(GamePlayBuild& b);
    static void buildGrid(GamePlayBuild& b);
    static void buildMoveButtons(GamePlayBuild& b);
    static void buildTemplates(GamePlayBuild& b);
    static void buildShop(GamePlayBuild& b);
};

}  // namespace lm
