#pragma once
#include <string>

#include "engine/core/Math.h"
#include "game/scenes/GameOptions.h"

namespace lark {
class GameObject;
class Scene;
}  // namespace lark

namespace lm {

struct GameContent;
class GameManagerControll;
class PlayerPrefsController;

// What the area builders of the farm scene share: the content, the options and the objects built so far.
struct GamePlayBuild {
    lark::Scene& scene;
    const GameContent& content;
    GameOptions options;
    PlayerPrefsController* prefs = nullptr;
    GameManagerControll* hub = nullptr;
    lark::GameObject* camera = nullptr;
    lark::GameObject* display = nullptr;  // the heads-up display's canvas
    lark::GameObject* buttons = nullptr;  // the display's button bar that slides away under dialogs
    lark::GameObject* dialogs = nullptr;  // the canvas holding the dialog table's panels
};

// The farm scene "GamePlay", built area by area; each area of the farm adds its objects in its own builder.
class GamePlayScene {
public:
    GamePlayScene() = delete;
    static constexpr const char* name = "GamePlay";
    // The world rect the camera may show: the farm and every map area round it, with room for the display's
    // bars at the edges, so every piece of bought land can be brought out from under them and tapped.
    static constexpr float boundsX = -21, boundsY = -15, boundsWidth = 41, boundsHeight = 28.5f;

    static void build(lark::Scene& scene, const GameContent& content, const GameOptions& options);

    // The save store facade, the sound controller and the hub, with the catalogue and shop arrays.
    static void buildServices(GamePlayBuild& b);
    static void buildCamera(GamePlayBuild& b);
    static void buildBackdrop(GamePlayBuild& b);
    static void buildWarehouse(GamePlayBuild& b);
    static void buildFixedBuildings(GamePlayBuild& b);
    static void buildDisplay(GamePlayBuild& b);
    static void buildDialogs(GamePlayBuild& b);
    static void buildLevelUpDialog(GamePlayBuild& b);
    static void buildExitDialog(GamePlayBuild& b, int index, const std::string& objectName);
    static void buildSettingsDialog(GamePlayBuild& b);
    // A hidden dialog of the table at index: a dimmed background that closes it, a panel with a title and a
    // close control. Returns the panel to fill.
    static lark::GameObject* dialogFrame(GamePlayBuild& b, int index, const std::string& objectName,
                                         const std::string& title, lark::Vec2 panelSize);
    static void buildTemplates(GamePlayBuild& b);
    static void buildDevObjects(GamePlayBuild& b);

    static constexpr int dialogCount = 16;
    static constexpr int settingsDialog = 11;

    // A scene that only says why the farm could not be built.
    static void buildContentError(lark::Scene& scene, const std::string& message);
};

}  // namespace lm
