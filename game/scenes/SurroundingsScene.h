#pragma once

namespace lm {

struct GamePlayBuild;

// The surroundings of the farm scene: the locked map areas with their debris and buy dialog, the debris
// tool popup and dialog 15, and the gift balloon with its route.
class SurroundingsScene {
public:
    SurroundingsScene() = delete;

    static void build(GamePlayBuild& b);
    static void buildMapAreas(GamePlayBuild& b);
    static void buildBuyDialog(GamePlayBuild& b);
    static void buildDebrisTools(GamePlayBuild& b);
    static void buildBalloon(GamePlayBuild& b);
};

}  // namespace lm
