/*
 * Lays out the backups list, the restore question and the notice for two places: the farm, where
 * the panels have indexes in the hub's dialog table, and the main menu, where they are overlays of
 * their own. Both ways make the three panels, put a DialogBackups component on the list's root and
 * pass it to fill, which creates the widgets and stores them in the component. Taps then go back
 * to that component, which also has to supply the row, page and notice texts, since they are
 * created empty.
 */
#include "game/scenes/BackupsScene.h"

#include <functional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hub/GameManagerControll.h"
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

void BackupsScene::fill(lark::Scene& s, DialogBackups* list, lark::GameObject* panel,
                        lark::GameObject* confirm, lark::GameObject* notice, const std::string& coinPicture) {
    // Stands in the middle of the panel, where rows 3 and 4 also go; the rows start hidden.
    list->txtEmpty =
        UiBuilder::label(s, panel, "txtEmpty", "No backups yet. A copy is made each day you play.",
                         UiBuilder::center, {0, 0}, {820, 60}, 26, ink);
    // Rows are 52 high on a step of 60, which leaves gaps of 8: row 0 is at 200 and row 7 at 200 -
    // 420 = -220.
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
        UiBuilder::image(s, line, "iconCoin", coinPicture, UiBuilder::center, {170, 0}, {36, 36});
        r.txtCoin = UiBuilder::text(s, line, "txtCoin", "", UiBuilder::center, {240, 0}, {100, 44}, 22, ink);
        // The tap passes the row's place on the screen, 0 to 7, and not the number of a copy;
        // which copy stands there depends on the page, which the component has to take into
        // account.
        lark::Button* restore = UiBuilder::button(
            s, line, "btnRestore", "", UiBuilder::center, {355, 0}, {170, 44},
            [list, i] { list->btnRestoreClick(i); }, green);
        // "Restore", or "Repair and restore" for a damaged copy: set with each refresh.
        r.txtRestore = UiBuilder::text(s, restore->gameObject(), "label", "", UiBuilder::center, {0, 0},
                                       {166, 44}, 18, white, true);
        r.btnRestore = restore->gameObject();
        line->setActive(false);
        // The row is copied into the list, so its fields must be set by now. Rows are added in the
        // order of i, which makes the index passed by a tap the index in rows.
        list->rows.push_back(r);
    }
    // Older copies are a page further on.
    const float pager = top - rowsShown * step - 15;
    // The two page buttons pass only a direction, -1 or 1; the current page is not known here.
    lark::Button* prev = UiBuilder::button(
        s, panel, "btnPrev", "", UiBuilder::center, {-130, pager}, {90, 44},
        [list] { list->btnPageClick(-1); }, green);
    UiBuilder::text(s, prev->gameObject(), "label", "<", UiBuilder::center, {0, 0}, {90, 44}, 28, white,
                    true);
    list->btnPrev = prev->gameObject();
    lark::Button* next = UiBuilder::button(
        s, panel, "btnNext", "", UiBuilder::center, {130, pager}, {90, 44}, [list] { list->btnPageClick(1); },
        green);
    UiBuilder::text(s, next->gameObject(), "label", ">", UiBuilder::center, {0, 0}, {90, 44}, 28, white,
                    true);
    list->btnNext = next->gameObject();
    // Fits between the page buttons: their inner edges are at -85 and 85, and this box reaches
    // from -75 to 75.
    list->txtPage =
        UiBuilder::text(s, panel, "txtPage", "", UiBuilder::center, {0, pager}, {150, 44}, 24, ink, true);

    UiBuilder::label(s, confirm, "question",
                     "Restore the farm from this copy? Your current farm is kept as a backup first.",
                     UiBuilder::center, {0, 50}, {580, 90}, 26, ink);
    list->txtConfirmWhich =
        UiBuilder::text(s, confirm, "txtWhich", "", UiBuilder::center, {0, -20}, {580, 40}, 24, ink, true);
    // Only a "Yes" is added here; in the menu, the way out is the frame's own close button.
    lark::Button* yes = UiBuilder::button(
        s, confirm, "btnYes", "", UiBuilder::center, {0, -115}, {200, 66},
        [list] { list->btnYesRestoreClick(); }, green);
    UiBuilder::label(s, yes->gameObject(), "label", "Yes", UiBuilder::center, {0, 0}, {200, 66}, 30, white,
                     true);
    list->txtNotice =
        UiBuilder::text(s, notice, "txtNotice", "", UiBuilder::center, {0, 0}, {600, 160}, 26, ink);
}

void BackupsScene::build(GamePlayBuild& b) {
    // The table is sized by dialogNotice alone, so the list and confirmation indexes must not be
    // above it.
    if (static_cast<int>(b.hub->dialog.size()) <= DialogBackups::dialogNotice)
        b.hub->dialog.resize(DialogBackups::dialogNotice + 1);
    lark::GameObject* panel =
        GamePlayScene::dialogFrame(b, DialogBackups::dialogList, "DialogBackups", "Backups", {960, 640});
    // dialogFrame returns the inner panel; the component goes on its parent, the root of the
    // dialog. confirmPanel and noticePanel are left unset here, as both panels have indexes in the
    // table.
    auto* list = panel->parent()->addComponent<DialogBackups>();
    lark::GameObject* confirm = GamePlayScene::dialogFrame(b, DialogBackups::dialogConfirm,
                                                           "DialogBackupConfirm", "Restore farm", {640, 380});
    lark::GameObject* notice =
        GamePlayScene::dialogFrame(b, DialogBackups::dialogNotice, "DialogSaveNotice", "Notice", {680, 340});
    fill(b.scene, list, panel, confirm, notice, b.hub->spCGD[0]);
    // Put on the dialogs canvas and not on the notice panel, so it does not depend on that panel
    // being active. The menu's version adds none.
    b.dialogs->addComponent<SaveNotice>();
}

lark::GameObject* BackupsScene::buildMenu(lark::Scene& s, lark::GameObject* canvas,
                                          const std::function<void()>& closed) {
    // Each panel of its own over the menu, closed by its own button: there is no dialog table here.
    auto frame = [&](const std::string& name, const std::string& title, lark::Vec2 size,
                     std::function<void()> onClose) {
        lark::GameObject* root = UiBuilder::stretch(s, canvas, name);
        // The shade is on the stretched root and the panel is its child, so switching the root
        // switches both. The lambda returns the inner panel, and callers reach the root through
        // parent().
        root->addComponent<lark::Image>()->color = {0, 0, 0, 0.55f};
        lark::GameObject* p =
            UiBuilder::image(s, root, "panel", "", UiBuilder::center, {0, 0}, size, paper, true)
                ->gameObject();
        UiBuilder::label(s, p, "title", title, UiBuilder::center, {0, size.y / 2 - 45}, {size.x - 140, 60},
                         36, ink, true);
        // Copied into the button's callback together with onClose, because both are locals of this
        // lambda and are gone by the time of a tap. The handle is tested before use.
        lark::Handle<lark::GameObject> self = root;
        UiBuilder::button(
            s, p, "btnClose", "hud.close", UiBuilder::topRight, {-32, -32}, {56, 56},
            [self, onClose] {
                // The panel is hidden first, so the callback runs with the list already out of
                // sight.
                if (self) self->setActive(false);
                if (onClose) onClose();
            },
            red);
        root->setActive(false);
        return p;
    };
    // Only the list passes on `closed`; closing the confirmation or the notice just hides that
    // panel.
    lark::GameObject* panel = frame("DialogBackups", "Backups", {960, 640}, closed);
    lark::GameObject* listRoot = panel->parent();
    auto* list = listRoot->addComponent<DialogBackups>();
    lark::GameObject* confirm = frame("DialogBackupConfirm", "Restore farm", {640, 380}, {});
    lark::GameObject* notice = frame("DialogSaveNotice", "Notice", {680, 340}, {});
    // These are the roots, not the inner panels, so that the shade comes and goes with its panel.
    list->confirmPanel = confirm->parent();
    list->noticePanel = notice->parent();
    fill(s, list, panel, confirm, notice, "hud.coin");
    return listRoot;
}

}  // namespace lm
