/*
 * Turns a press on a dialog's background into a close of that dialog. Both press handlers do
 * nothing while Until::checkShowDialogChild is set or OneAnswer reports the dialog answered;
 * otherwise they call btnCloseClick. That method shows a tutorial message, hands the dialog to the
 * field, or starts the farm's delayed close.
 */
#include "game/ui/MouseDownCloseDialog.h"

#include "engine/core/Engine.h"
#include "engine/ui/PointerEvent.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/field/FieldHub.h"
#include "game/save/PlayerPrefsController.h"
#include "game/ui/OneAnswer.h"

namespace lm {

lark::GameObject* MouseDownCloseDialog::closes() const {
    return target ? target.get() : gameObject();
}

void MouseDownCloseDialog::onEnable() {
    auto* prefs = PlayerPrefsController::instance.get();
    if (!prefs) return;
    if (prefs->checkHuongdan())
        if (Farm* f = farm()) f->destroyHand();
    // Set again on each enable, so the button stays hidden until tutCompleted holds.
    if (addBtn) addBtn->setActive(PlayerPrefsController::tutCompleted());
}

void MouseDownCloseDialog::onMouseDown() {
    if (!Until::checkShowDialogChild && !OneAnswer::answered(closes())) btnCloseClick();
}

void MouseDownCloseDialog::onPointerDown(lark::PointerEvent& e) {
    // Only a touch on the background itself closes; touches on the dialog's contents bubble up to here.
    if (e.rawPointerPress.get() != gameObject()) return;
    if (!Until::checkShowDialogChild && !OneAnswer::answered(closes())) btnCloseClick();
}

void MouseDownCloseDialog::btnCloseClick() {
    auto* prefs = PlayerPrefsController::instance.get();
    Farm* f = farm();
    if (!prefs || !f) return;
    bool tutorial = prefs->checkHuongdan();
    int step = prefs->getBuocHuongdan();
    // While the tutorial runs, only steps 3, 6 and 7 may close: at step 5 the message appears and
    // no close starts.
    if (tutorial && step != 3 && step != 6 && step != 7) {
        f->showObjText(Until::centerCamera(),
                       Until::text("Hãy hoàn thành hướng dẫn", "Please complete the tutorial"), true);
    } else if (dialogMoodat) {
        if (FieldHub* field = FieldHub::current) field->btnNoMoodatClick(closes());
    } else {
        f->startCoroutine(f->delayCloseDialog(closes(), checkShowPanel));
    }
    if (tutorial && dialogSanxuatthucan) prefs->setBuocHuongdan(7);
    // While this flag is set the press handlers ignore presses, so leaving it set would keep these
    // backgrounds from closing anything.
    if (dialogMoosx) Until::checkShowDialogChild = false;
}

void MouseDownCloseDialog::btnYesExitClick() {
    auto* prefs = PlayerPrefsController::instance.get();
    if (prefs && prefs->checkHuongdan()) prefs->setThoatHD(1);
    // Without a "Thank" scene to load, the program quits directly.
    lark::Engine* engine = lark::Engine::instance();
    if (engine->scenes().hasScene("Thank"))
        engine->scenes().load("Thank");
    else
        engine->quit();
}

}  // namespace lm
