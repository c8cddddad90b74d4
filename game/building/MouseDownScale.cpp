/*
 * Makes a world object bounce with a sound when tapped, then runs an action chosen by the object's
 * name. Press and release share mouseTime and vitricu through WorldTap, which decides whether they
 * form a tap. The member scale carries the facing from tapped to settle.
 */
#include "game/building/MouseDownScale.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Tween.h"
#include "game/building/BuildingHub.h"
#include "game/building/ShopController.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/save/PlayerPrefsController.h"
#include "game/ui/SoundController.h"
#include "game/ui/WorldTap.h"

namespace lm {

namespace {
// Missing preferences count as a running tutorial, so taps are ignored then.
bool tutorialRuns() {
    auto* prefs = PlayerPrefsController::instance.get();
    return !prefs || prefs->checkHuongdan();
}
}  // namespace

void MouseDownScale::onMouseDown() {
    if (tutorialRuns()) return;
    WorldTap::touchDown(mouseTime, vitricu);
}

void MouseDownScale::onMouseUp() {
    if (tutorialRuns()) return;
    if (WorldTap::touchUp(mouseTime, vitricu)) tapped();
}

void MouseDownScale::tapped() {
    SoundController::play(0);
    lark::Vec3 s = transform().localScale();
    // A mirrored decoration stays mirrored while it bounces.
    scale = s.x < 0 ? -1.05f : 1.05f;
    lark::Tween::scale(*gameObject(), {scale, std::abs(scale), s.z}, 0.05f, lark::Ease::Linear);
    startCoroutine(settle());

    Farm* f = farm();
    BuildingHub* building = BuildingHub::current;
    auto* prefs = PlayerPrefsController::instance.get();
    const std::string& name = gameObject()->name();
    if (name == "nhapets" && dialogShop) {
        dialogShop->setActive(true);
        // Keeps grid cells from reacting to presses while the dialog is open.
        Until::showPanel = true;
        if (building && building->shopController) building->shopController->btnTabClick(1);
    } else if (name == "mouseDown levelup" && f && prefs) {
        f->LevelUp(prefs->getLevel() + 1);
        prefs->addCoin(1000);
        prefs->addGem(50);
        prefs->addDiamod(10);
        // Ids 0 to 19 get 5 each; one of the four ids below that also lies in this range ends up
        // with 15.
        for (int id = 0; id <= 19; ++id) prefs->addKho(id, 5);
        for (int id : {f->idCua, f->idKeo, f->idXeng, f->idThuocno}) prefs->addKho(id, 10);
    }
}

lark::Task MouseDownScale::settle() {
    // Outlasts the 0.05 s tween, so the two do not overlap. The object then settles at size 1,
    // mirrored or not: -1.05 becomes -1.
    co_await lark::wait(0.1);
    scale = scale < 0 ? -1.0f : 1.0f;
    float z = transform().localScale().z;
    lark::Tween::scale(*gameObject(), {scale, std::abs(scale), z}, 0.1f, lark::Ease::Linear);
}

}  // namespace lm
