/*
 * Builds the canvas for the farm scene's dialogs and fills four entries of the hub's dialog table:
 * level up, settings and two exit dialogs. Each builder asks dialogFrame for a panel, then adds
 * its own controls to it. The component that drives a dialog sits on the root, the panel's parent,
 * and the button callbacks capture pointers to it. Opening goes through the root stored in the
 * table, so the hub and its sized table must exist before a frame is built.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FitToParent.h"
#include "engine/ui/Image.h"
#include "engine/ui/ShownOnTop.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/content/GameContent.h"
#include "game/hub/GameManagerControll.h"
#include "game/progression/LevelUpControll.h"
#include "game/scenes/FarmColors.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/DialogBackups.h"
#include "game/ui/DialogSetting.h"
#include "game/ui/MouseDownCloseDialog.h"

namespace lm {

using namespace farmColor;

namespace {}  // namespace

// Runs after buildServices, which creates the hub and sizes its table, and before buildDisplay,
// which reads the settings entry for its button.
void GamePlayScene::buildDialogs(GamePlayBuild& b) {
    b.dialogs = UiBuilder::screenCanvas(b.scene, "CanvasDialog", "UI", UiBuilder::dialogOrder);
    // However a dialog is opened, the one shown last is on top.
    b.dialogs->addComponent<lark::ShownOnTop>();
    buildLevelUpDialog(b);
    buildExitDialog(b, 10, "DialogExit");
    buildSettingsDialog(b);
    buildExitDialog(b, 12, "DialogExitSetting");
}

// The index must be below dialogCount, the size given to the hub's table. Using an index twice
// replaces the earlier entry, and that dialog's root then stays in the scene with no place in the
// table.
lark::GameObject* GamePlayScene::dialogFrame(GamePlayBuild& b, int index, const std::string& objectName,
                                             const std::string& title, lark::Vec2 panelSize) {
    lark::Scene& s = b.scene;
    lark::GameObject* root = UiBuilder::stretch(s, b.dialogs, objectName);
    auto* dim = root->addComponent<lark::Image>();
    dim->color = {0, 0, 0, 0.55f};
    // One closer serves the whole dialog: the close button captures it here, and buildExitDialog
    // finds it again through the panel's parent.
    auto* closer = root->addComponent<MouseDownCloseDialog>();
    // The panel takes its own touches, so only the dimmed background closes the dialog.
    lark::GameObject* panel =
        UiBuilder::image(s, root, "panel", "", UiBuilder::center, {0, 0}, panelSize, paper, true)
            ->gameObject();
    panel->addComponent<lark::FitToParent>(panelSize + UiBuilder::dialogMargin);
    // Title and close button follow the panel's size. For the 660 by 470 level-up panel the
    // title's y is 470 / 2 - 45 = 190 and its width 660 - 140 = 520, which leaves 70 on each side.
    UiBuilder::label(s, panel, "title", title, UiBuilder::center, {0, panelSize.y / 2 - 45},
                     {panelSize.x - 140, 60}, 36, ink, true);
    UiBuilder::button(
        s, panel, "btnClose", "hud.close", UiBuilder::topRight, {-32, -32}, {56, 56},
        [closer] { closer->btnCloseClick(); }, red);
    // Only the root is switched off. The callers go on adding children to the returned panel while
    // the dialog is hidden.
    root->setActive(false);
    b.hub->dialog[index] = root;
    return panel;
}

// Creates the texts and reward slots empty and hands them to LevelUpControll on the root, so the
// same objects are filled again at each level-up instead of being rebuilt.
void GamePlayScene::buildLevelUpDialog(GamePlayBuild& b) {
    lark::Scene& s = b.scene;
    lark::GameObject* panel = dialogFrame(b, 5, "DialogLevelUp", "Level Up", {660, 470});
    auto* control = panel->parent()->addComponent<LevelUpControll>();
    // This is a pointer into the hub's own level table, so the hub has to outlive the dialog.
    control->dataLevel = &b.hub->dataLevel;
    UiBuilder::label(s, panel, "congrats", "Congratulations on leveling up", UiBuilder::center, {0, 125},
                     {600, 44}, 26, ink);
    lark::Image* star =
        UiBuilder::image(s, panel, "star", "hud.star", UiBuilder::center, {0, 50}, {110, 110});
    control->txtLv = UiBuilder::text(s, star->gameObject(), "txtLv", "", UiBuilder::center, {0, -4},
                                     {100, 100}, 40, {1, 1, 1, 1}, true);
    UiBuilder::label(s, panel, "rewards", "Rewards:", UiBuilder::center, {0, -30}, {600, 40}, 26, ink, true);

    struct Gain {
        const char* picture;
        lark::Handle<lark::Text>* text;
        float x;
    };
    // Gain keeps bare character pointers, so these strings must stay unchanged until the loop
    // below is done. They were put into the hub by buildServices.
    const std::string& coin = b.hub->spCGD[0];
    const std::string& gem = b.hub->spCGD[1];
    const std::string& diamond = b.hub->spCGD[2];
    const Gain gains[] = {{coin.c_str(), &control->txtCoint, -210},
                          {gem.c_str(), &control->txtGem, -20},
                          {diamond.c_str(), &control->txtKc, 170}};
    // Each amount stands 80 to the right of its icon, so the coin's icon is at -210 and its text
    // at -130. Writing through the stored address puts the new text into the matching field of the
    // control.
    for (const Gain& g : gains) {
        UiBuilder::image(s, panel, "icon", g.picture, UiBuilder::center, {g.x, -85}, {54, 54});
        *g.text = UiBuilder::text(s, panel, "txt", "", UiBuilder::center, {g.x + 80, -85}, {110, 50}, 26, ink,
                                  true);
    }

    // A count of zero or less in the layout falls back to six slots.
    int slots = b.content.layout.levelUpSlots > 0 ? b.content.layout.levelUpSlots : 6;
    float step = 90;
    // Centres the row whatever the count: six slots run from -2.5 * 90 = -225 to 225. The 2.0f
    // keeps the half step that an integer division would drop. Seven slots reach 270 + 37 = 307 of
    // the panel's half width of 330, while eight would reach 352.
    for (int i = 0; i < slots; ++i) {
        lark::Image* slot =
            UiBuilder::image(s, panel, "itemReward" + std::to_string(i), "", UiBuilder::center,
                             {(i - (slots - 1) / 2.0f) * step, -170}, {74, 74});
        slot->gameObject()->setActive(false);
        // The list keeps the slots in order from left to right.
        control->itemRewards.push_back(slot);
    }
}

// Serves two table entries with the same content, so a change here shows in both. Declining needs
// no button of its own: the frame's close button and the dimmed background do that.
void GamePlayScene::buildExitDialog(GamePlayBuild& b, int index, const std::string& objectName) {
    lark::Scene& s = b.scene;
    lark::GameObject* panel = dialogFrame(b, index, objectName, "Exit game", {580, 330});
    auto* closer = panel->parent()->getComponent<MouseDownCloseDialog>();
    UiBuilder::label(s, panel, "question", "Do you want to exit the game?", UiBuilder::center, {0, 20},
                     {520, 60}, 28, ink);
    lark::Button* yes = UiBuilder::button(
        s, panel, "btnYes", "", UiBuilder::center, {0, -95}, {200, 66},
        [closer] { closer->btnYesExitClick(); }, green);
    UiBuilder::label(s, yes->gameObject(), "label", "Yes", UiBuilder::center, {0, 0}, {200, 66}, 30,
                     {1, 1, 1, 1}, true);
}

// Uses the settingsDialog constant for its index because buildDisplay looks the dialog up by the
// same constant.
void GamePlayScene::buildSettingsDialog(GamePlayBuild& b) {
    lark::Scene& s = b.scene;
    lark::GameObject* panel = dialogFrame(b, settingsDialog, "DialogSetting", "Settings", {600, 400});
    auto* setting = panel->parent()->addComponent<DialogSetting>();
    UiBuilder::image(s, panel, "iconMusic", "hud.music", UiBuilder::center, {-210, 50}, {60, 60});
    setting->sldMusic = UiBuilder::slider(s, panel, "sldMusic", UiBuilder::center, {50, 50}, {340, 26});
    UiBuilder::image(s, panel, "iconSound", "hud.sound", UiBuilder::center, {-210, -40}, {60, 60});
    setting->sldSound = UiBuilder::slider(s, panel, "sldSound", UiBuilder::center, {50, -40}, {340, 26});
    lark::Button* backups = UiBuilder::button(
        s, panel, "btnBackups", "", UiBuilder::center, {-140, -135}, {240, 62},
        [] { DialogBackups::btnBackupsClick(); }, green);
    UiBuilder::label(s, backups->gameObject(), "label", "Backups", UiBuilder::center, {0, 0}, {240, 62}, 28,
                     {1, 1, 1, 1}, true);
    // This goes through the DialogSetting on the same root, whereas the backups button calls a
    // static function and needs no captured object.
    lark::Button* exit = UiBuilder::button(
        s, panel, "btnExit", "", UiBuilder::center, {140, -135}, {240, 62},
        [setting] { setting->btnExitClick(); }, red);
    UiBuilder::label(s, exit->gameObject(), "label", "Exit game", UiBuilder::center, {0, 0}, {240, 62}, 28,
                     {1, 1, 1, 1}, true);
}

}  // namespace lm
