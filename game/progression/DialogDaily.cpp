/*
 * Draws the daily row and pays the slot the player taps. The date is taken once in start() and
 * kept for the claim, while the open slot is read from the store each time the buttons are
 * prepared. DailyCalendar decides whether a tap counts; this class then pays, refreshes the main
 * display, shows the reward pop-up and closes the dialog.
 */
#include "game/progression/DialogDaily.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/progression/DailyCalendar.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

const char* DialogDaily::kindOf(int slot) {
    return DailyCalendar::kindOf(slot);
}

void DialogDaily::start() {
    lark::LocalDateTime today = lark::Engine::instance()->clock().now();
    day = today.day;
    month = today.month;
    year = today.year;
    started_ = true;
    Until::showPanel = true;
    prepareButtons();
}

void DialogDaily::onEnable() {
    // Shown again in the same scene: the date stays the one of the first showing.
    if (!started_) return;
    Until::showPanel = true;
    prepareButtons();
}

// A button is open when it is the next slot, but its badge and pulse also need the slot not to be
// taken yet. Without a PlayerPrefsController slot 0 looks open, yet no badge shows.
void DialogDaily::prepareButtons() {
    auto* p = PlayerPrefsController::instance.get();
    int next = p ? p->getDayNextThuongngay() : 0;
    for (int i = 0; i < static_cast<int>(arBtnDaily.size()); ++i) {
        lark::Button* btn = arBtnDaily[i].get();
        if (!btn) continue;
        bool open = i == next;
        auto* group = btn->gameObject()->getComponent<lark::CanvasGroup>();
        // The CanvasGroup is added on first use and found again on later calls.
        if (!group) group = btn->gameObject()->addComponent<lark::CanvasGroup>();
        group->alpha = open ? 1.0f : 0.7f;
        btn->interactable = open;
        bool claimable = open && p && !p->checkDayDaNhan(i);
        if (i < static_cast<int>(arClaim.size()) && arClaim[i]) arClaim[i]->setActive(claimable);
        if (auto* pulse = btn->gameObject()->getComponent<lark::Animator>()) pulse->setBool("run", claimable);
    }
}

void DialogDaily::btnDailyClick(int id) {
    Farm* f = farm();
    auto* p = PlayerPrefsController::instance.get();
    if (!f || !p) return;
    f->destroyHand();
    // Checked before the claim, so a slot without an amount is never recorded as taken.
    if (id < 0 || id >= static_cast<int>(rewardDay.size())) return;
    // Only the next slot pays, once: a second call for a slot just taken finds the row moved on. The claim
    // is recorded with the payment, in the same frame.
    if (!DailyCalendar(PlayerPrefsController::store()).claim(id, day, month, year)) {
        f->showObjText(Until::centerCamera(), Until::text("Đã nhận thưởng", "Received reward"), true);
        return;
    }
    int amount = rewardDay[id];
    // The currency comes from the slot's fixed kind and the amount from rewardDay, so both are
    // indexed by the same id.
    DailyCalendar::Kind kind = DailyCalendar::kindAt(id);
    if (kind == DailyCalendar::Kind::Coint)
        p->addCoin(amount);
    else if (kind == DailyCalendar::Kind::Diamod)
        p->addDiamod(amount);
    else
        p->addGem(amount);
    f->loadUIMain();
    // The pop-up starts at the tapped button, converted from screen to world space; without a
    // camera or that button it starts at the camera's centre.
    lark::Vec3 at = Until::centerCamera();
    lark::Camera* cam = lark::Camera::main();
    if (cam && id < static_cast<int>(arBtnDaily.size()) && arBtnDaily[id]) {
        lark::Vec2 w =
            cam->screenToWorld(lark::RectTransform::of(*arBtnDaily[id]->gameObject()).screenCenter());
        at = {w.x, w.y, 0};
    }
    f->showObjAddCGD(at, amount, DailyCalendar::kindText(kind), true);
    f->startCoroutine(f->delayCloseDialog(gameObject(), false));
}

void DialogDaily::describe(nlohmann::json& out) const {
    out["day"] = day;
    out["month"] = month;
    out["year"] = year;
}

}  // namespace lm
