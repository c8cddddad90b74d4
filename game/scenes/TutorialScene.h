#pragma once

namespace lm {

struct GamePlayBuild;

// The tutorial's part of the farm scene: the pointing hands, the interface hands, the mentor dialog, and
// the hooks through which plots, tools and locked plots reach the tutorial.
class TutorialScene {
public:
    TutorialScene() = delete;

    // Needs the hub, the display, the dialogs and the field built before it.
    static void build(GamePlayBuild& b);
    static void buildHands(GamePlayBuild& b);
    static void buildInterfaceHands(GamePlayBuild& b);
    static void buildMentor(GamePlayBuild& b);
    static void connectFieldHooks(GamePlayBuild& b);
};

}  // namespace lm
