/*
 * Keeps a dragged tool under the pointer until the finger lifts, then runs the tutorial hook of
 * the current step and destroys the tool. The update drives the release, and destruction clears
 * the shared Until::checkInstanHatgiong flag, which InstaneHatgiong sets when it takes a seed out,
 * so that the next seed can be pulled. The trigger callbacks only switch the sickle's animation.
 */
#include "game/field/HatgiongForllow.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "game/core/Farm.h"
#include "game/core/TouchCamera.h"
#include "game/core/Until.h"
#include "game/field/FieldHub.h"
#include "game/field/FieldTutorial.h"
#include "game/field/OdatControll.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

namespace {

// Gives -1 outside the tutorial or without preferences, so the step comparisons below simply fail.
int tutorialStep() {
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    return p && p->checkHuongdan() ? p->getBuocHuongdan() : -1;
}

}  // namespace

void HatgiongForllow::start() {
    if (!checkItemMake)
        if (FieldHub* field = FieldHub::current) field->_showBarshopcaytrong("", false);
    if (tutorialStep() == 3)
        if (Farm* f = farm()) f->destroyHand();
}

void HatgiongForllow::update() {
    // After the release, a further update must neither move the tool nor run the tutorial hooks
    // twice.
    if (released_) return;
    lark::Vec2 p = lark::Input::pointerWorldPosition();
    transform().setPosition({p.x, p.y, 0});
    // A tool that never saw the finger held (made in the frame it lifted) goes as well.
    if (lark::Input::pointerUp() || !lark::Input::pointerHeld()) release();
}

void HatgiongForllow::release() {
    released_ = true;
    int step = tutorialStep();
    // Step 1 reacts to the sickle only, while steps 3 and 9 accept whichever tool is lifted.
    if (step == 1 && gameObject()->compareTag("luoiliem")) {
        FieldTutorial::call(Until::checkThuhoachlua ? FieldTutorial::huongdanOrder
                                                    : FieldTutorial::huongdanthuhoachlua);
    } else if (step == 3) {
        FieldTutorial::call(FieldTutorial::huongdanmoodat);
    } else if (step == 9) {
        if (PlayerPrefsController* p = PlayerPrefsController::instance.get()) p->setBuocHuongdan(10);
        if (Farm* f = farm()) f->pointAtTagged("khicau");
    }
    lark::destroy(gameObject());
}

void HatgiongForllow::onTriggerStay(lark::Collider2D& other) {
    if (!gameObject()->compareTag("luoiliem") || !other.gameObject()->compareTag("odat")) return;
    auto* plot = other.gameObject()->getComponent<OdatControll>();
    // Checking on stay rather than on enter also catches a plot that reaches this state while the
    // sickle is already over it.
    if (plot && plot->ttodat == Ttodat::thuhoach)
        if (auto* anim = gameObject()->getComponent<lark::Animator>()) anim->setBool("thuhoach", true);
}

void HatgiongForllow::onTriggerExit(lark::Collider2D& other) {
    if (!gameObject()->compareTag("luoiliem") || !other.gameObject()->compareTag("odat")) return;
    if (auto* anim = gameObject()->getComponent<lark::Animator>()) anim->setBool("thuhoach", false);
}

void HatgiongForllow::onDestroy() {
    if (!checkItemMake) TouchCamera::checkCamFollow = false;
    Until::checkInstanHatgiong = false;
    Farm* f = farm();
    FieldHub* field = FieldHub::current;
    // The coroutine runs on the farm because this object is going away, and it is skipped when the
    // farm itself is being destroyed.
    if (f && field && !f->gameObject()->destroying()) f->startCoroutine(field->delayResetItemMake());
}

void HatgiongForllow::describe(nlohmann::json& out) const {
    out["idHatgiong"] = idHatgiong;
    out["checkItemMake"] = checkItemMake;
    out["checkXoacay"] = checkXoacay;
}

}  // namespace lm
