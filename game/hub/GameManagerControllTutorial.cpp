/*
 * Runs the guided first run from the step number kept in PlayerPrefsController. Stage openers
 * store the step where they own one, move the camera and ask for a hand. A hand is either a prefab
 * placed in the world, one at a time through the shared hand handle, or an interface object
 * switched on by its index. The delays are coroutines, so those that depend on a scene object look
 * it up or test it after waiting. A polling loop matches the chat counter against the step to
 * bring up the mentor, and endTutorial() resets this state.
 */
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Until.h"
#include "game/field/FieldTutorial.h"
#include "game/field/OdatControll.h"
#include "game/hub/GameManagerControll.h"
#include "game/save/PlayerPrefsController.h"
#include "game/trade/OrderController.h"
#include "game/tutorial/HandAlongDrag.h"
#include "game/tutorial/TutorialParts.h"

namespace lm {

namespace {

bool tutCompletd() {
    return PlayerPrefsController::tutCompleted();
}

// Gives 0 without a preferences object or when checkHuongdan() is false, so callers can compare
// the result with a step from 1 up without testing either.
int tutorialStep() {
    PlayerPrefsController* p = prefs();
    return p && p->checkHuongdan() ? p->getBuocHuongdan() : 0;
}

lark::GameObject* taggedObject(const std::string& tag) {
    lark::Engine* e = lark::Engine::instance();
    return e ? e->scene().findWithTag(tag) : nullptr;
}

}  // namespace

// Searches the direct children of tfOdat. A plot already being destroyed is passed over even when
// its number matches, so callers don't aim a hand at an object about to vanish.
OdatControll* GameManagerControll::tutorialPlot(int idOdat) const {
    lark::GameObject* group = tfOdat.get();
    for (int i = 0; group && i < group->childCount(); ++i) {
        auto* plot = group->child(i)->getComponent<OdatControll>();
        if (plot && plot->idOdat == idOdat && !plot->gameObject()->destroying()) return plot;
    }
    return nullptr;
}

// Steps 3 and 4 go through their normal openers, which store the same step again; the other cases
// only bring back the pointer. A step outside 1 to 9 does nothing.
void GameManagerControll::loadThoatHD() {
    PlayerPrefsController* p = prefs();
    if (!p || !p->getThoatHD()) return;
    switch (p->getBuocHuongdan()) {
        case 1:
            if (OdatControll* plot = tutorialPlot(objOdat0)) {
                lark::Vec3 at = plot->gameObject()->transform().position();
                // Once the tutorial is recorded as completed the camera still goes to the plot,
                // but no hand is made.
                if (!tutCompletd()) sinhHand(0, at);
                _camView(at);
            }
            break;
        case 2:
            startCoroutine(delayOrderBoard());
            break;
        case 3:
            huongdantrongcay();
            break;
        case 4:
            huongdanmoodat();
            break;
        case 5:
        case 7:
        case 8:
            activeHandMap(0);
            break;
        case 6:
        case 9:
            startCoroutine(delayHuongdanNhamay());
            break;
        default:
            break;
    }
}

void GameManagerControll::sinhHand(int id, lark::Vec3 pos) {
    startCoroutine(delaySinhHand(id, pos, {}, false));
}

void GameManagerControll::sinhHand(int id, lark::Vec3 pos, lark::GameObject* tf) {
    // tf becomes a handle in the coroutine's parameters, which is what lets the check after the
    // wait notice that the object is gone.
    startCoroutine(delaySinhHand(id, pos, tf, true));
}

lark::Task GameManagerControll::delaySinhHand(int id, lark::Vec3 pos, lark::Handle<lark::GameObject> tf,
                                              bool follow) {
    co_await lark::wait(0.5f);
    // The object to follow went away while the hand waited: no hand pointing at nothing.
    if (follow && !tf) co_return;
    // Tested before the old hand is destroyed, so an id outside handHd leaves the current hand on
    // screen.
    if (id < 0 || id >= static_cast<int>(handHd.size())) co_return;
    if (hand) lark::destroy(hand.get());
    hand = lark::instantiate(handHd[id], pos, follow ? tf.get() : nullptr);
    // pos is a world point, so it is set again now that the hand has tf as its parent.
    if (follow) hand->transform().setPosition(pos);
    if (id == 1) showToolDrag(pos);
}

// The path holds offsets from pos, where the hand was just placed: with pos (2, 1, 0), a ripe plot
// at (5, 3, 0) becomes the point (3, 2, 0). A hand without a drag part stays still.
void GameManagerControll::showToolDrag(lark::Vec3 pos) {
    auto* parts = hand ? hand->getComponent<HandParts>() : nullptr;
    HandAlongDrag* drag = parts ? parts->drag.get() : nullptr;
    if (!drag) return;
    // From the tool on the popup, across every plot still to harvest.
    lark::GameObject* popup = dialogTime.get();
    lark::GameObject* tool = popup ? popup->find("panel/btnTool") : nullptr;
    // The first point is the popup's tool, or 0.9 above the hand when there is no such tool. It
    // also guarantees that path.front() below has an element.
    drag->path = {tool ? tool->transform().position() - pos : lark::Vec3{0, 0.9f, 0}};
    for (int idOdat : odatLuathuhoach)
        if (OdatControll* plot = tutorialPlot(idOdat); plot && plot->ttodat == Ttodat::thuhoach)
            drag->path.push_back(plot->gameObject()->transform().position() - pos);
    drag->transform().setLocalPosition(drag->path.front());
}

void GameManagerControll::activeHandMap(int id) {
    disbaleHandMap();
    startCoroutine(delayActiveHandMap(id));
}

lark::Task GameManagerControll::delayActiveHandMap(int id) {
    co_await lark::wait(1);
    // An id outside the list or an empty slot shows nothing.
    if (id >= 0 && id < static_cast<int>(objHandMap.size()) && objHandMap[id])
        objHandMap[id]->setActive(true);
}

void GameManagerControll::pointAtTagged(const std::string& tag) {
    lark::GameObject* obj = taggedObject(tag);
    if (!obj) return;
    lark::Vec3 at = obj->transform().position();
    if (tag == "khicau") {
        // The balloon flies in from beyond the farm: its hand rides along with it, and the camera waits
        // where it will hover.
        sinhHand(0, at, obj);
        // With no hover points set, the camera goes to the balloon's present position instead.
        _camView(tfKhicau.empty() ? at : tfKhicau.front());
        return;
    }
    sinhHand(0, at);
    _camView(at);
}

// Points at the first listed plot that is still ripe and stops there, so a further call after a
// harvest moves on to the next one. When none is left, the order stage begins.
void GameManagerControll::huongdanthuhoachlua() {
    for (int id : odatLuathuhoach) {
        OdatControll* plot = tutorialPlot(id);
        if (plot && plot->ttodat == Ttodat::thuhoach) {
            lark::Vec3 at = plot->gameObject()->transform().position();
            sinhHand(0, at);
            _camView(at);
            return;
        }
    }
    huongdanOrder();
    Until::checkThuhoachlua = true;
}

void GameManagerControll::huongdanOrder() {
    // Stored before the delay, so the step is already 2 while the board's guidance is still to
    // come.
    if (auto* p = prefs()) p->setBuocHuongdan(2);
    startCoroutine(delayOrderBoard());
}

lark::Task GameManagerControll::delayOrderBoard() {
    co_await lark::wait(1);
    orderBoardTutorial();
}

// A live OrderController gives its own guidance; the camera and hand below serve only when there
// is none.
void GameManagerControll::orderBoardTutorial() {
    if (auto* orders = OrderController::instance.get()) {
        orders->huongdan();
        return;
    }
    lark::Engine* e = lark::Engine::instance();
    lark::GameObject* board = e ? e->scene().find("bangorder") : nullptr;
    if (!board) return;
    lark::Vec3 at = board->transform().position();
    _camView(at);
    sinhHand(0, at);
}

// Readies plot objOdat3 for the planting stage. The step and the closer camera are set first and
// stay so even if the plot isn't found.
void GameManagerControll::huongdantrongcay() {
    PlayerPrefsController* p = prefs();
    if (!p) return;
    p->setBuocHuongdan(3);
    if (mainCam)
        if (auto* cam = mainCam->getComponent<lark::Camera>()) cam->orthographicSize = 3;
    OdatControll* plot = tutorialPlot(objOdat3);
    if (!plot) return;
    // Cleared on the plot itself and in the preferences, under the plot's loodat and idOdat, so
    // that the scene and the stored farm agree.
    plot->destroyCaytrong();
    p->removeCayOdat(plot->loodat, plot->idOdat);
    lark::Vec3 at = plot->gameObject()->transform().position();
    _camView(at);
    sinhHand(0, at);
}

void GameManagerControll::huongdanmoodat() {
    if (auto* p = prefs()) p->setBuocHuongdan(4);
    startCoroutine(delayMoodat());
}

void GameManagerControll::huongdanxaynhamay() {
    activeHandMap(0);
}

void GameManagerControll::huongdanclickdatnha() {
    activeHandMap(1);
}

void GameManagerControll::huongdansanxuat() {
    pointAtTagged("maythucan");
}

lark::Task GameManagerControll::delayHuongdanNhamay() {
    co_await lark::wait(1.5f);
    // Read after the wait, so the target fits the step reached by then: going from 6 to 7
    // meanwhile keeps the same target, and an ended tutorial gives 0 and points at nothing.
    int step = tutorialStep();
    if (step == 6 || step == 7) pointAtTagged("maythucan");
    if (step == 9) pointAtTagged("chuong");
}

void GameManagerControll::showNVHD0() {
    if (!dialogNVHD) return;
    dialogNVHD->setActive(true);
    // This flag also holds mentorDue() at false, as does the active dialog.
    Until::showPanel = true;
    startCoroutine(delayShowBubble());
}

lark::Task GameManagerControll::delayShowBubble() {
    co_await lark::wait(0.5f);
    // The dialog may have been closed during the half second; the bubble is then left alone.
    if (!dialogNVHD || !dialogNVHD->activeSelf()) co_return;
    if (auto* parts = dialogNVHD->getComponent<MentorParts>(); parts && parts->bubble)
        parts->bubble->setActive(true);
}

bool GameManagerControll::mentorDue() const {
    PlayerPrefsController* p = prefs();
    if (!p || !p->checkHuongdan() || !dialogNVHD || dialogNVHD->activeSelf()) return false;
    // Never over a dialog, a dragged tool or an object being placed.
    if (Until::showPanel || Until::checkInstanHatgiong || Until::checkInstanItemMake ||
        Until::checkInstanceObj || Until::moveObj)
        return false;
    int step = p->getBuocHuongdan();
    // The counter selects the line and the step says how far play has come, so a line waits for
    // its step. Counters 4 to 9 need the step two below them, for example 7 needs step 5; 10 needs
    // 9 and 11 needs 10. Counters 1 and 12 have no case and bring up nothing.
    switch (p->getChat()) {
        case 0:
        case 2:
        case 3:
            return step == 1;
        case 4:
            return step == 2;
        case 5:
            return step == 3;
        case 6:
            return step == 4;
        case 7:
            return step == 5;
        case 8:
            return step == 6;
        case 9:
            return step == 7;
        case 10:
            return step == 9;
        case 11:
            return step == 10;
        default:
            return false;
    }
}

lark::Task GameManagerControll::delayMentor() {
    // The mentor comes back whenever the line of its counter is due: after the harvest stage, after each
    // level-up, after the plot opening, after the feed-mill stage and before the balloon.
    while (true) {
        co_await lark::wait(0.5f);
        PlayerPrefsController* p = prefs();
        // Ends the loop for good once the tutorial is over, so it doesn't keep polling through
        // normal play.
        if (!p || !p->checkHuongdan()) co_return;
        if (mentorDue()) showNVHD0();
    }
}

// Does nothing when the tutorial isn't running. Step 0 and counter 12 match no case in
// loadThoatHD() or mentorDue(), so neither hand nor mentor returns.
void GameManagerControll::endTutorial() {
    PlayerPrefsController* p = prefs();
    if (!p || !p->checkHuongdan()) return;
    destroyHand();
    disbaleHandMap();
    p->setThoatHD(0);
    p->setHuongdan(1);
    p->setBuocHuongdan(0);
    p->setChat(12);
    // Recorded now: a quit before the daily check's confirming step would otherwise wipe the finished farm.
    PlayerPrefsController::store().setInt("TutCompletd", 1);
    loadPhanthuongngay();
}

}  // namespace lm
