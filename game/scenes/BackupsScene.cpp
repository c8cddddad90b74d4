#include "game/scenes/BackupsScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManagerControll.h"
#include "game/scenes/FarmColors.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/DialogBackups.h"
#include "game/ui/MouseDownCloseDialog.h"

namespace lm {

using namespace farmColor;

namespace {

const lark::Color row{0.93f, 0.85f, 0.66f, 1};

}  // namespace

void BackupsScene::build(GamePlayBuild& b) {
    lark::Scene& s = b.scene;
    if (static_cast<int>(b.hub->dialog.size()) <= DialogBackups::dialogNotice)
        b.hub->dialog.resize(DialogBackups::dialogNotice + 1);
    lark::GameObject* panel =
        GamePlayScene::dialogFrame(b, DialogBackups::dialogList, "DialogBackups", "Backups", {960, 640});
    auto* list = panel->parent()->addComponent<DialogBackups>();
    list->txtEmpty =
        UiBuilder::label(s, panel, "txtEmpty", "No backups yet. A copy is made each day you play.",
                         UiBuilder::center, {0, 0}, {820, 60}, 26, ink);
    const float top = 200, step = 60;
    for (int i = 0; i < rowsShown; ++i) {
        DialogBackups::Row r;
        lark::GameObject* line = UiBuilder::image(s, panel, "row" + std::to_string(i), "", UiBuilder::center,
                                                  {0, top - i * step}, {880, 52}, row)
                                     ->gameObject();
        r.root = line;
        r.txtDate =
            UiBuilder::text(s, line, "txtDate", "", UiBuilder::center, {-330, 0}, {200, 44}, 22, ink, true);
        r.txtKind = UiBuilder::text(s, line, "txtKind", "", UiBuilder::center, {-110, 0}, {240, 44}, 20, ink);
        r.txtLevel = UiBuilder::text(s, line, "txtLevel", "", UiBuilder::center, {80, 0}, {140, 44}, 22, ink);
        UiBuilder::image(s, line, "iconCoin", b.hub->spCGD[0], UiBuilder::center, {170, 0}, {36, 36});
        r.txtCoin = UiBuilder::text(s, line, "txtCoin", "", UiBuilder::center, {240, 0}, {100, 44}, 22, ink);
        lark::Button* restore = UiBuilder::button(
            s, line, "btnRestore", "", UiBuilder::center, {360, 0}, {150, 44},
            [list, i] { list->btnRestoreClick(i); }, green);
        UiBuilder::label(s, restore->gameObject(), "label", "Restore", UiBuilder::center, {0, 0}, {150, 44},
                         22, white, true);
        r.btnRestore = restore->gameObject();
        line->setActive(false);
        list->rows.push_back(r);
    }

    lark::GameObject* confirm = GamePlayScene::dialogFrame(b, DialogBackups::dialogConfirm,
                                                           "DialogBackupConfirm", "Restore farm", {640, 380});
    UiBuilder::label(s, confirm, "question",
                     "Restore the farm from this copy? Your current farm is kept as a backup first.",
                     UiBuilder::center, {0, 50}, {580, 90}, 26, ink);
    list->txtConfirmWhich =
        UiBuilder::text(s, confirm, "txtWhich", "", UiBuilder::center, {0, -20}, {580, 40}, 24, ink, true);
    lark::Button* yes = UiBuilder::button(
        s, confirm, "btnYes", "", UiBuilder::center, {0, -115}, {200, 66},
        [list] { list->btnYesRestoreClick(); }, green);
    UiBuilder::label(s, yes->gameObject(), "label", "Yes", UiBuilder::center, {0, 0}, {200, 66}, 30, white,
                     true);

    lark::GameObject* notice =
        GamePlayScene::dialogFrame(b, DialogBackups::dialogNotice, "DialogSaveNotice", "Notice", {680, 340});
    list->txtNotice =
        UiBuilder::text(s, notice, "txtNotice", "", UiBuilder::center, {0, 0}, {600, 160}, 26, ink);
    b.dialogs->addComponent<SaveNotice>();
}

}  // namespace lm
