/*
 * Turns a tap on a locked plot into either a level message or the plot-opening dialog. A tap
 * counts only while the marker is shown; the handler then checks the level and the tutorial step,
 * hands the prices and this plot to the field hub, and opens the dialog. Prices grow with the
 * count stored for the plot's group.
 */
#include "game/field/MouseDownOdatkhoa.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/time/Tween.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/field/FieldHub.h"
#include "game/field/FieldParts.h"
#include "game/field/FieldTutorial.h"
#include "game/save/PlayerPrefsController.h"
#include "game/ui/WorldTap.h"

namespace lm {

void MouseDownOdatkhoa::onMouseDown() {
    WorldTap::touchDown(mouseTime, vitricu);
}

void MouseDownOdatkhoa::onMouseUp() {
    if (!WorldTap::touchUp(mouseTime, vitricu) || !markerShown()) return;
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    Farm* f = farm();
    FieldHub* field = FieldHub::current;
    if (!p || !f || !field) return;
    lark::Vec3 at = transform().position();
    if (p->getLevel() < levelUnlock) {
        // The flag stays set for one second, so repeated taps don't stack up messages.
        if (!click) {
            startCoroutine(delayClick());
            f->showObjText(at, Until::text("Mở khóa cấp ", "Unlock level ") + std::to_string(levelUnlock),
                           false);
        }
        return;
    }
    bool tutorial = p->checkHuongdan();
    // During the tutorial only step 4 opens the dialog, and only for a plot with unlock level 2.
    if (tutorial && (p->getBuocHuongdan() != 4 || levelUnlock != 2)) return;
    Until::nameLodat = nameLodat;
    if (!tutorial) setTouchEnabled(false);
    field->setDialogMokhoaOdat(getCoinBuyOdatByLevel(), getGemBuyOdatByLevel());
    // The hub has to know which plot the dialog is about before the player can answer it.
    field->objOdatKhoaclick = this;
    f->_showDialog(4);
    if (tutorial && FieldTutorial::activeHandMap) FieldTutorial::activeHandMap(2);
}

int MouseDownOdatkhoa::getCoinBuyOdatByLevel() const {
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    int n = p ? p->getSlodatkhoa(nameLodat) : 0;
    // The coin price rises by 20 per stored plot: a count of 0 gives 20, 1 gives 40 and 3 gives
    // 80.
    return n < 1 ? 20 : 20 * n + 20;
}

int MouseDownOdatkhoa::getGemBuyOdatByLevel() const {
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    // One gem more than the stored count, so 0 costs 1 and 3 costs 4.
    return (p ? p->getSlodatkhoa(nameLodat) : 0) + 1;
}

lark::Task MouseDownOdatkhoa::delayClick() {
    click = true;
    co_await lark::wait(1);
    click = false;
}

void MouseDownOdatkhoa::_camView() {
    if (Farm* f = farm(); f && f->mainCam) {
        lark::Vec3 at = transform().position();
        // Aims 1.2 units above the plot: a plot at y 3 brings the camera to y 4.2 in half a
        // second.
        lark::Tween::move(*f->mainCam, {at.x, at.y + 1.2f, -40}, 0.5f);
    }
}

bool MouseDownOdatkhoa::markerShown() const {
    auto* parts = gameObject()->getComponent<LockedPlotParts>();
    return parts && parts->marker && parts->marker->activeSelf();
}

void MouseDownOdatkhoa::setTouchEnabled(bool on) {
    if (auto* area = gameObject()->getComponent<lark::Collider2D>()) area->setEnabled(on);
}

void MouseDownOdatkhoa::describe(nlohmann::json& out) const {
    out["nameLodat"] = nameLodat;
    out["levelUnlock"] = levelUnlock;
    out["marker"] = markerShown();
}

}  // namespace lm
