/*
 * Shows a countdown for one timed thing and closes itself. The opener sets timeCay and then calls
 * _Dem, which starts two coroutines: one redraws the panel each second, the other closes it after
 * five. The buttons hand the purchase to FieldHub, which knows the plot, animal or well concerned.
 */
#include "game/field/DonghoGame.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/field/FieldHub.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

void DonghoGame::start() {
    if (imgLoad) imgLoad->setFillAmount(getPercen(timeCay, time));
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    Farm* f = farm();
    if (txtSpeedTime && p && f) txtSpeedTime->setText(std::to_string(p->getVpKho(f->idSpeedTime)));
}

void DonghoGame::describe(nlohmann::json& out) const {
    out["time"] = time;
    out["timeCay"] = timeCay;
    out["khoa"] = khoa;
}

// While khoa is set, further calls are ignored, so a second pair of coroutines cannot start; tat
// clears it again.
void DonghoGame::_Dem(std::int64_t timeLife) {
    if (khoa) return;
    khoa = true;
    time = timeLife;
    // The countdown is anchored to the present moment, so later steps read the clock instead of
    // subtracting one each time.
    shown = Countdown(Countdown::now(), timeLife);
    startCoroutine(demthoigian());
    startCoroutine(delayTat());
}

std::string DonghoGame::formatTime(std::int64_t t) {
    std::int64_t h = t / 3600, m = (t % 3600) / 60, s = t % 60;
    if (h <= 0 && m <= 0) return std::to_string(s) + "s";
    if (h <= 0) return std::to_string(m) + "m" + std::to_string(s) + "s";
    return std::to_string(h) + "h" + std::to_string(m) + "m" + std::to_string(s) + "s";
}

// The share still left, not the share done: 30 of 120 seconds gives 0.25. An unknown total of 0
// gives an empty bar rather than a division by zero.
float DonghoGame::getPercen(std::int64_t total, std::int64_t remaining) {
    if (total <= 0) return 0;
    return std::clamp(static_cast<float>(remaining) / static_cast<float>(total), 0.0f, 1.0f);
}

void DonghoGame::showStep() {
    if (txtTime) txtTime->setText(formatTime(time));
    if (FieldHub* field = FieldHub::current; txtKcpt && field)
        txtKcpt->setText(std::to_string(field->kcptObj));
    if (imgLoad) imgLoad->setFillAmount(getPercen(timeCay, time));
}

lark::Task DonghoGame::demthoigian() {
    for (;;) {
        showStep();
        co_await lark::wait(1);
        // The thing timed ends at a fixed wall-clock moment; the popup reads it from the clock each step.
        time = shown.timeLeft();
        if (time <= 0) break;
    }
}

lark::Task DonghoGame::delayTat() {
    co_await lark::wait(5);
    tat();
}

void DonghoGame::tat() {
    khoa = false;
    gameObject()->setActive(false);
}

void DonghoGame::_btnBuyClick() {
    // The panel is released and hidden before the hub acts on the purchase.
    tat();
    if (FieldHub* field = FieldHub::current) field->buyKcpt();
    time = 0;
}

void DonghoGame::_btnSpeedTimeClick() {
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    Farm* f = farm();
    FieldHub* field = FieldHub::current;
    if (!p || !f || !field) return;
    // The pill is checked here but taken by the hub's speedTime. With none left, the panel stays
    // open and a message appears.
    if (p->getVpKho(f->idSpeedTime) > 0) {
        tat();
        field->speedTime();
    } else {
        f->showObjText(Until::centerCamera(),
                       Until::text("Không đủ thuốc tăng trưởng", "Not enough growth pills"), false);
    }
}

}  // namespace lm
