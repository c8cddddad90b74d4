/*
 * Runs the balloon's timer and the popup and dialog for clearing debris. chayKhicau either puts a
 * waiting balloon at the hovering point or starts the timer; chayPtGieng watches that timer and
 * calls sinhKhicau when it is due, and the leaving balloon calls chayKhicau again. For debris,
 * mouseDownRac links the steps: the piece sets it on a tap or touch, and the dialog's answer acts
 * on it.
 */
#include "game/surroundings/SurroundingsHub.h"

#include <algorithm>
#include <climits>
#include <iostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Countdown.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/field/DragLuoiliem.h"
#include "game/field/FieldHub.h"
#include "game/field/ToolPopupParts.h"
#include "game/save/PlayerPrefsController.h"
#include "game/surroundings/KhicauSchedule.h"
#include "game/surroundings/MouseDownLockmap.h"
#include "game/surroundings/MouseDownRac.h"
#include "game/surroundings/QuaKhiCau.h"

namespace lm {

namespace {

// A balloon already marked for destruction can still be found by its tag, so it is not counted.
bool balloonInSky() {
    for (lark::GameObject* b : lark::Engine::instance()->scene().findGameObjectsWithTag("khicau"))
        if (!b->destroying()) return true;
    return false;
}

KhicauSchedule schedule(PlayerPrefsController& p) {
    return KhicauSchedule(p, lark::Engine::instance()->clock());
}

}  // namespace

void SurroundingsHub::chayKhicau() {
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    if (!p || !objKhicau || tfKhicau.empty()) return;
    if (schedule(*p).chonhan()) {
        // Placed on its own target, the new balloon arrives in its first update and can be tapped
        // at once.
        lark::instantiate(objKhicau, tfKhicau[0]);
        return;
    }
    timeStart = p->getTimeStarKhicau();
    Countdown c = schedule(*p).countdown(timeDelayKhicau);
    std::int64_t now = Countdown::now();
    // The elapsed time is 64-bit, so it is bounded before it goes into an int.
    timeDachay = static_cast<int>(std::clamp<std::int64_t>(c.elapsed(now), INT_MIN, INT_MAX));
    timeClock = static_cast<int>(c.timeLeft(now));
    khicauRunning = true;
}

void SurroundingsHub::chayPtGieng() {
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    if (!khicauRunning || !p) return;
    timeClock = static_cast<int>(schedule(*p).countdown(timeDelayKhicau).timeLeft());
    // A balloon still leaving holds the next one back only until it has gone.
    if (!schedule(*p).due(timeDelayKhicau, balloonInSky())) return;
    // Lowered before the balloon is made, or the next frame would go through the timer again.
    // chayKhicau raises it once this balloon has left.
    khicauRunning = false;
    sinhKhicau();
}

void SurroundingsHub::sinhKhicau() {
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    int n = static_cast<int>(tfKhicau.size());
    if (!p || !objKhicau || n < 1) return;
    // One balloon at a time: the tutorial asks for it both when the plot opens and when the mentor speaks.
    if (balloonInSky()) return;
    // The schedule is told after the checks, so a refused call leaves it unchanged.
    schedule(*p).sinhKhicau();
    // The upper bound is exclusive: five points give an entry of 1, 2 or 3. With fewer than three
    // points the balloon starts at the hovering point. The balloon reads rdvt later to avoid
    // leaving the way it came.
    rdvt = n >= 3 ? lark::Engine::instance()->random().range(1, n - 1) : 0;
    lark::instantiate(objKhicau, tfKhicau[rdvt]);
}

void SurroundingsHub::_sinhCVPhamap(lark::GameObject* obj, int idvatpham) {
    // The bonus items' pictures are the field's.
    FieldHub* field = FieldHub::current;
    Farm* f = farm();
    if (!obj || !f || !field) return;
    f->takePopupSlot(nullptr);
    if (!cvPhamap) return;
    lark::Vec3 at = obj->transform().position();
    bool tree = obj->name().rfind("Cay", 0) == 0;
    // The popup is a child of the piece, so it goes when the piece is destroyed. Trees get it half
    // a unit higher.
    lark::GameObject* popup = lark::instantiate(cvPhamap, {at.x, at.y + (tree ? 0.5f : 0.0f), at.z}, obj);
    if (!popup) return;
    f->takePopupSlot(popup);
    if (auto* parts = popup->getComponent<ToolPopupParts>()) {
        if (DragLuoiliem* drag = parts->btn.get()) {
            drag->vatpham = true;
            drag->idtuita = idvatpham;
        }
        if (parts->icon && idvatpham >= 0 && idvatpham < static_cast<int>(field->spVatpham.size()))
            parts->icon->picture = field->spVatpham[idvatpham];
        // The count is looked up by the warehouse id from the piece's name, not by idvatpham,
        // which is the tool kind.
        if (PlayerPrefsController* p = PlayerPrefsController::instance.get(); p && parts->count)
            parts->count->setText(std::to_string(p->getVpKho(MouseDownRac::itemOfName(obj->name()))));
    }
    lark::destroy(popup, 5);
    float s = Until::getSize();
    lark::Vec3 scale = popup->transform().localScale();
    // The piece's x scale is applied once more because the child inherits it: under a piece
    // mirrored with -1, the two factors give 1 and the text reads the right way round.
    popup->transform().setLocalScale({scale.x * s * obj->transform().localScale().x, scale.y * s, scale.z});
}

// The dialog does not carry the piece, so mouseDownRac must be set before this call.
void SurroundingsHub::showDialogBuyVatpham(int idvp) {
    (void)idvp;
    Farm* f = farm();
    lark::GameObject* d = f ? f->dialogAt(15) : nullptr;
    if (!d) return;
    Until::showPanel = true;
    d->setActive(true);
}

// The diamond clears the piece directly and no tool enters the warehouse. Without a diamond the
// dialog stays open under the message; without a piece it closes and nothing is charged.
void SurroundingsHub::btnYesDialogVatpham(lark::GameObject* dialogObj) {
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    Farm* f = farm();
    // A second answer for a piece already bought pays nothing more.
    if (!p || !f || (mouseDownRac && mouseDownRac->clearing())) return;
    if (p->getDiamod() <= 0) {
        lark::Vec3 c = Until::centerCamera();
        f->showObjText({c.x, c.y, 0}, Until::text("Không đủ kim cương", "Not enough diamod"), true);
        return;
    }
    if (mouseDownRac) {
        p->exceptDiamod(1);
        f->loadUIMain();
        mouseDownRac->xoa(mouseDownRac->idVpPhamap);
    }
    f->startCoroutine(f->delayCloseDialog(dialogObj, false));
}

void SurroundingsHub::btnCloseDialogVatpham(lark::GameObject* dialogObj) {
    if (Farm* f = farm()) f->startCoroutine(f->delayCloseDialog(dialogObj, false));
}

}  // namespace lm
