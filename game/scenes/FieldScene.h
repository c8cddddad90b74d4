#pragma once
#include <string>

namespace lark {
class GameObject;
class Scene;
}  // namespace lark

namespace lm {

struct GamePlayBuild;

// The field's part of the farm scene: the three plot groups with their starting plots and locked queues,
// the dragged tools' templates, the tool and time-left popups, the seed bar and the plot-opening dialog 4.
class FieldScene {
public:
    FieldScene() = delete;

    // Needs the hub, the display and the dialogs canvas of b; fills every field member of the hub.
    static void build(GamePlayBuild& b);

    static void buildTemplates(GamePlayBuild& b);
    static void buildPlots(GamePlayBuild& b);
    static void buildLockedPlots(GamePlayBuild& b);
    static void buildSeedBar(GamePlayBuild& b);
    static void buildOpenPlotDialog(GamePlayBuild& b);

    // The tag of a group's plots ("odat", "odat2", "odat3"), empty for another name.
    static std::string plotTag(const std::string& nameLodat);
};

}  // namespace lm
