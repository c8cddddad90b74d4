#include "game/ui/MouseDownObjOpenDialog.h"

#include <nlohmann/json.hpp>

#include "game/core/Farm.h"
#include "game/save/PlayerPrefsController.h"
#include "game/trade/OrderController.h"
#include "game/ui/WorldTap.h"

namespace lm {

void MouseDownObjOpenDialog::onMouseDown() {
    WorldTap::touchDown(mouseTime, vitricu);
}

void MouseDownObjOpenDialog::onMouseUp() {
    if (!WorldTap::touchUp(mouseTime, vitricu)) return;
    Farm* f = farm();
    auto* prefs = PlayerPrefsController::instance.get();
    if (!f || !prefs) return;
    if (prefs->checkHuongdan() && !(idDialog == 2 && prefs->getBuocHuongdan() == 2)) return;
    f->_showDialog(idDialog);
    // The board refreshes in the same frame, before anything is drawn; with the dialog already open the
    // tutorial's hand can move on to its send button.
    if (idDialog == 2)
        if (auto* board = OrderController::instance.get()) board->load();
}

void MouseDownObjOpenDialog::describe(nlohmann::json& out) const {
    out["idDialog"] = idDialog;
}

}  // namespace lm
