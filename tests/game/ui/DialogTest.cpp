/*
 * Drives dialogs on a running farm and checks when they open, refuse, stack and close. start()
 * brings the farm up past the tutorial or at a chosen step; a test then shows a dialog through
 * hub()._showDialog or a tap, lets time pass with frame() or tick(), and reads activeSelf().
 * WorldTapRule adds a sign in the world whose tap leads to the same dialog table. The Until flags
 * and TouchCamera::checkCamFollow are global state shared with the game, so a test that raises a
 * flag by hand also clears it. A delayed close takes half a second, hence the 0.6 s ticks before a
 * closed dialog is expected.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/ViewMapping.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"
#include "game/core/FarmHarness.h"
#include "game/core/PopupParts.h"
#include "game/core/TouchCamera.h"
#include "game/core/Until.h"
#include "game/scenes/GamePlayScene.h"
#include "game/ui/DialogControll.h"
#include "game/ui/MouseDownCloseDialog.h"
#include "game/ui/MouseDownObjOpenDialog.h"

namespace lm {
namespace {

using test::FarmHarness;

constexpr int settings = GamePlayScene::settingsDialog;

// A farm past the tutorial, or in it at a given step, after its start curtain is gone.
class Dialogs : public ::testing::Test {
protected:
    // A negative step means the tutorial is done, and that is recorded before startFarm(). A given
    // step is written after startFarm(), over whatever the start left there. The language is
    // pinned to English first because tests compare messages with English text.
    void start(int tutorialStep = -1) {
        h.engine().clock().setLanguageOverride("en");
        if (tutorialStep < 0) h.confirmedTutorial(4, 0);
        h.startFarm();
        if (tutorialStep >= 0) {
            h.prefs().setBuocHuongdan(tutorialStep);
            // The mentor's lines are not what these tests are about: keep it from covering the farm.
            h.prefs().setChat(12);
        }
        h.tick(1.2f);
    }
    lark::GameObject* dialog(int i) { return h.hub().dialog[i].get(); }
    bool buttonsHidden() { return h.hub().animBtn.front()->getBool("hiden"); }
    // Returns an empty string when no message object exists, so a comparison with an expected
    // message fails cleanly instead of following null. The text sits two levels down, on the first
    // child of the first child.
    std::string lastMessage() {
        lark::GameObject* msg = h.find("objText");
        return msg ? msg->child(0)->child(0)->getComponent<lark::Text>()->text : "";
    }
    FarmHarness h;
};

// The parameter is the flag handed to delayCloseDialog, and also the value Until::showPanel must
// have once the dialog is gone.
class DelayedClose : public Dialogs, public ::testing::WithParamInterface<bool> {};

TEST_P(DelayedClose, hidesAfterHalfASecondAndLeavesTheGivenPanelFlag) {
    start();
    bool keep = GetParam();
    h.hub()._showDialog(settings);
    EXPECT_TRUE(Until::showPanel);
    EXPECT_TRUE(TouchCamera::checkCamFollow);
    h.frame();
    EXPECT_TRUE(buttonsHidden());
    h.hub().startCoroutine(h.hub().delayCloseDialog(dialog(settings), keep));
    // No tick separates this from startCoroutine, so the camera flag has to drop in the
    // coroutine's first step, not when the dialog finally hides.
    EXPECT_FALSE(TouchCamera::checkCamFollow);
    // The two ticks bracket the half second: at 0.45 s the dialog is still up and the world still
    // held, at 0.55 s both have been settled.
    h.tick(0.45f);
    EXPECT_TRUE(dialog(settings)->activeSelf());
    EXPECT_TRUE(Until::showPanel);
    h.tick(0.1f);
    EXPECT_FALSE(dialog(settings)->activeSelf());
    EXPECT_EQ(Until::showPanel, keep);
    EXPECT_FALSE(buttonsHidden());
}

INSTANTIATE_TEST_SUITE_P(PanelFlag, DelayedClose, ::testing::Bool());

TEST_F(Dialogs, closingAllKeepsTheWorldFrozen) {
    start();
    h.hub()._showDialog(settings);
    h.hub()._showDialog(10);
    h.hub().closeAllDialog();
    EXPECT_FALSE(dialog(settings)->activeSelf());
    EXPECT_FALSE(dialog(10)->activeSelf());
    // Unlike a delayed close given false, closeAllDialog hides the dialogs but leaves showPanel
    // raised; a caller that wants the world back has to lower it separately.
    EXPECT_TRUE(Until::showPanel);
}

TEST_F(Dialogs, factoryFormSwitchesItsSubPanel) {
    start();
    lark::GameObject* factory = nullptr;
    h.build([&](lark::Scene& s) {
        factory = s.createObject("DialogNhamay");
        lark::GameObject* panels = s.createObject("panels", factory);
        auto* parts = factory->addComponent<PanelsParts>();
        for (int i = 0; i < 3; ++i) {
            // The sub-panels are created in index order under one parent, so child(0)->child(2)
            // below is the same object as panels[2].
            parts->panels.push_back(s.createObject("panel" + std::to_string(i), panels));
            parts->panels.back()->setActive(false);
        }
        factory->setActive(false);
    });
    h.hub().dialog[3] = factory;
    h.hub()._showDialog(3, 2);
    EXPECT_TRUE(factory->activeSelf());
    EXPECT_TRUE(factory->child(0)->child(2)->activeSelf());
    // The form is still open from the call with 2. Asking for 1 must turn panel 2 off as well as
    // panel 1 on, and idPanelCu then remembers 1 as the panel showing.
    h.hub()._showDialog(3, 1);
    EXPECT_FALSE(factory->child(0)->child(2)->activeSelf());
    EXPECT_TRUE(factory->child(0)->child(1)->activeSelf());
    EXPECT_EQ(h.hub().idPanelCu, 1);
    // Missing entries of the table are reported, not followed.
    h.hub()._showDialog(40);
    // No expectation follows these two calls: returning from an index past the entries and from a
    // negative one is itself the check.
    h.hub()._showDialog(-1, 0);
}

TEST_F(Dialogs, closeControlClosesAfterTheTutorial) {
    start();
    h.hub()._showDialog(settings);
    h.frame();
    h.tap(dialog(settings)->find("panel/btnClose"));
    h.tick(0.6f);
    EXPECT_FALSE(dialog(settings)->activeSelf());
    EXPECT_FALSE(Until::showPanel);
}

TEST_F(Dialogs, backgroundClosesButTheContentsDoNot) {
    start();
    h.hub()._showDialog(settings);
    h.frame();
    // The middle of the screen lies on the panel. The wait matters although nothing should happen:
    // a close wrongly begun by this tap would only be visible after half a second.
    h.tapScreen({640, 360});
    h.tick(0.6f);
    EXPECT_TRUE(dialog(settings)->activeSelf());
    Until::checkShowDialogChild = true;
    // This point is outside the panel. The same tap is made twice, first with checkShowDialogChild
    // raised and then with it lowered, so the flag alone accounts for the different result.
    h.tapScreen({60, 660});
    h.tick(0.6f);
    EXPECT_TRUE(dialog(settings)->activeSelf());
    Until::checkShowDialogChild = false;
    h.tapScreen({60, 660});
    h.tick(0.6f);
    EXPECT_FALSE(dialog(settings)->activeSelf());
}

TEST_F(Dialogs, tutorialHoldsADialogOpenExceptAtItsClosingSteps) {
    start(4);
    h.hub()._showDialog(settings);
    h.frame();
    h.tap(dialog(settings)->find("panel/btnClose"));
    EXPECT_EQ(lastMessage(), "Please complete the tutorial");
    h.tick(0.6f);
    EXPECT_TRUE(dialog(settings)->activeSelf());
    // Step 3 is one of the steps that allow closing, step 4 is not. The dialog is still open from
    // the refused tap, so only the step has changed.
    h.prefs().setBuocHuongdan(3);
    h.tap(dialog(settings)->find("panel/btnClose"));
    h.tick(0.6f);
    EXPECT_FALSE(dialog(settings)->activeSelf());
}

TEST_F(Dialogs, feedMakingDialogMovesTheTutorialOnWhenClosed) {
    start(6);
    auto* closer = dialog(settings)->getComponent<MouseDownCloseDialog>();
    // The settings dialog's closer is given the feed-making flag, and its click handler is called
    // directly, so no tap or feed-making dialog is needed. Closing at step 6 must store step 7.
    closer->dialogSanxuatthucan = true;
    closer->btnCloseClick();
    EXPECT_EQ(h.prefs().getBuocHuongdan(), 7);
}

// A world object that opens the settings dialog when tapped.
class WorldTapRule : public Dialogs {
protected:
    // Puts the sign one unit left of and below the camera's centre, so it is in view and can be
    // tapped. idDialog is an index into hub().dialog. Call it after start(), since it needs the
    // main camera and a built scene.
    void place(int idDialog) {
        lark::Vec3 cam = lark::Camera::main()->transform().position();
        h.build([&](lark::Scene& s) {
            sign = s.createObject("sign");
            sign->transform().setPosition({cam.x - 1, cam.y - 1, 0});
            sign->addComponent<lark::BoxCollider2D>(lark::Vec2{1.2f, 1.2f});
            sign->addComponent<MouseDownObjOpenDialog>()->idDialog = idDialog;
        });
        h.frame();
    }
    lark::GameObject* sign = nullptr;
};

TEST_F(WorldTapRule, aShortStillPressOpensTheDialog) {
    start();
    place(settings);
    h.tap(sign);
    EXPECT_TRUE(dialog(settings)->activeSelf());
    EXPECT_TRUE(Until::showPanel);
}

TEST_F(WorldTapRule, aLongPressOrADragDoesNot) {
    start();
    place(settings);
    h.press(sign);
    // A quarter of a second is already too long for a tap, even though the finger has not moved.
    h.tick(0.25f);
    h.release();
    EXPECT_FALSE(dialog(settings)->activeSelf());
    // Held still by a disabled camera, so the finger really moves over the world.
    h.hub().mainCam->getComponent<TouchCamera>()->setEnabled(false);
    lark::Vec2 at = sign->transform().position().xy();
    h.press(at);
    // The move of 0.3 is less than half the 1.2 wide collider, so the finger is still on the sign
    // at release. Movement, not leaving the object, is what must rule the tap out.
    h.move(at + lark::Vec2{0.3f, 0});
    h.release();
    EXPECT_FALSE(dialog(settings)->activeSelf());
}

// The touch camera follows the finger, so the world point under it hardly moves; a quick swipe that starts on
// the object is still a drag.
TEST_F(WorldTapRule, aQuickSwipeThatPansTheCameraIsNoTap) {
    start();
    place(settings);
    // With the camera disabled, as in the drag test above, nothing would pan and this case would
    // not be exercised.
    ASSERT_TRUE(h.hub().mainCam->getComponent<TouchCamera>()->enabled());
    lark::Vec3 camBefore = lark::Camera::main()->transform().position();
    lark::Vec2 from = lark::ViewMapping::worldToScreen(sign->transform().position().xy());
    // The swipe is given in screen coordinates and lasts only 0.1 s, so press length cannot be the
    // reason for the refusal; the distance moved on the screen has to be.
    h.dragScreen({from, from + lark::Vec2{60, 0}}, 0.1f);
    EXPECT_GT(std::abs(lark::Camera::main()->transform().position().x - camBefore.x), 0.2f)
        << "the camera panned";
    EXPECT_FALSE(dialog(settings)->activeSelf());
    // A tap after the pan still opens it.
    h.tap(sign);
    EXPECT_TRUE(dialog(settings)->activeSelf());
}

TEST_F(WorldTapRule, nothingOpensWhileTheWorldIsHeld) {
    start();
    place(settings);
    // The flags are raised one at a time and lowered before the next round, so each refusal can be
    // traced to a single flag.
    for (bool* flag : {&Until::showPanel, &Until::checkInstanceObj, &Until::moveObj}) {
        *flag = true;
        h.tap(sign);
        EXPECT_FALSE(dialog(settings)->activeSelf());
        *flag = false;
    }
}

TEST_F(WorldTapRule, duringTheTutorialOnlyTheOrderBoardOpensAndOnlyAtStepTwo) {
    start(1);
    place(settings);
    h.tap(sign);
    EXPECT_FALSE(dialog(settings)->activeSelf());
    // The order board's place in the table, filled here by the settings panel.
    h.hub().dialog[2] = dialog(settings);
    sign->getComponent<MouseDownObjOpenDialog>()->idDialog = 2;
    h.tap(sign);
    EXPECT_FALSE(dialog(settings)->activeSelf());
    h.prefs().setBuocHuongdan(2);
    h.tap(sign);
    EXPECT_TRUE(dialog(settings)->activeSelf());
}

TEST_F(Dialogs, displayButtonOpensItsDialogAndSlidesTheBarAway) {
    start();
    h.tap("btnSetting");
    EXPECT_TRUE(dialog(settings)->activeSelf());
    EXPECT_TRUE(Until::showPanel);
    EXPECT_TRUE(TouchCamera::checkCamFollow);
    EXPECT_TRUE(buttonsHidden());
}

TEST_F(Dialogs, displayButtonRefusesWhileAnObjectIsBeingPlaced) {
    start();
    Until::checkInstanceObj = true;
    h.tap("btnSetting");
    EXPECT_FALSE(dialog(settings)->activeSelf());
    EXPECT_EQ(lastMessage(), "Unfinished set");
    // The flag does not belong to the farm object, so the test lowers it itself rather than leave
    // it raised for what runs next.
    Until::checkInstanceObj = false;
}

TEST_F(Dialogs, displayButtonsRefuseDuringTheTutorial) {
    start(4);
    h.tap("btnSetting");
    EXPECT_FALSE(dialog(settings)->activeSelf());
    EXPECT_EQ(lastMessage(), "Please complete the tutorial");
}

TEST_F(Dialogs, shopButtonStillOpensTheShopAtItsTutorialSteps) {
    // Each step gets a farm of its own, so neither an open shop nor a printed message from one
    // step can affect the next. Step 4 must refuse with a message; 5, 7 and 8 must open without
    // one.
    for (int step : {4, 5, 7, 8}) {
        FarmHarness farm;
        farm.startFarm();
        farm.prefs().setBuocHuongdan(step);
        farm.tick(1.2f);
        lark::GameObject* shop = nullptr;
        farm.build([&](lark::Scene& s) {
            shop = s.createObject("PanelShopStandIn");
            shop->setActive(false);
        });
        auto* control = farm.find("btnShop")->getComponent<DialogControll>();
        // The button is pointed at a plain, hidden object, so activeSelf() tells only whether the
        // button opened its target and no shop content is involved.
        control->dialog = shop;
        farm.tap("btnShop");
        EXPECT_EQ(shop->activeSelf(), step != 4) << step;
        // Refused, it says why; opened for the tutorial, nothing is printed over it.
        EXPECT_EQ(farm.find("objText") != nullptr, step == 4) << step;
    }
}

// Where a dialog's dimmed background stands in the interface's drawing order: later is on top.
int drawnAt(lark::GameObject* dialogRoot) {
    // Returns the position in the raycaster's own draw order, so these checks and touch handling
    // rely on the same list. A root that is not in the list gives -1, below every real position.
    auto order = lark::UiRaycaster::drawOrder();
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i]->gameObject() == dialogRoot) return static_cast<int>(i);
    return -1;
}

TEST_F(Dialogs, theDialogShownLastIsDrawnOnTopHoweverItOpens) {
    start();
    h.tap("btnSetting");
    ASSERT_TRUE(dialog(settings)->activeSelf());
    // The settings came up through a button and the exit dialog through the back key, so the order
    // must hold across different ways of opening.
    h.holdBack(0.05f);
    ASSERT_TRUE(dialog(10)->activeSelf());
    h.frame();
    EXPECT_GT(drawnAt(dialog(10)), drawnAt(dialog(settings))) << "the exit dialog over the settings";
    // The middle of the screen belongs to the exit panel, so its buttons take the touch.
    lark::GameObject* hit = lark::UiRaycaster::raycast(lark::Vec2{640, 360} * lark::Screen::uiScale());
    ASSERT_NE(hit, nullptr);
    // rfind with start 0 finds a match only at the beginning, so a result of 0 means the hit is
    // the exit dialog or something beneath it.
    EXPECT_EQ(hit->path().rfind(dialog(10)->path(), 0), 0u) << hit->path();
    // Closing the exit dialog and showing the settings again puts the settings on top.
    dialog(10)->setActive(false);
    dialog(settings)->setActive(false);
    h.frame();
    h.hub()._showDialog(10);
    h.frame();
    h.hub()._showDialog(settings);
    h.frame();
    EXPECT_GT(drawnAt(dialog(settings)), drawnAt(dialog(10)));
}

TEST_F(Dialogs, exitConfirmationLeavesForTheClosingScene) {
    start();
    h.holdBack(0.05f);
    ASSERT_TRUE(dialog(10)->activeSelf());
    h.tap(dialog(10)->find("panel/btnYes"));
    h.frame();
    EXPECT_EQ(h.scene().name(), "Thank");
    EXPECT_FALSE(h.engine().quitRequested()) << "the thanks come first";
}

TEST_F(Dialogs, leavingDuringTheTutorialMarksItForTheNextStart) {
    start(3);
    // The key is cleared first, so a 1 afterwards can only have been written by the click.
    h.store().setInt("thoathuongdan", 0);
    dialog(10)->getComponent<MouseDownCloseDialog>()->btnYesExitClick();
    EXPECT_EQ(h.store().getInt("thoathuongdan"), 1);
}

TEST_F(Dialogs, settingsExitButtonSwapsToTheExitDialog) {
    start();
    h.tap("btnSetting");
    h.tap(dialog(settings)->find("panel/btnExit"));
    EXPECT_FALSE(dialog(settings)->activeSelf());
    // Entry 12 is shown here, not entry 10, which the back key brings up. The swap is checked
    // without a tick, so it must not go through the delayed close, and the world stays held
    // throughout.
    EXPECT_TRUE(dialog(12)->activeSelf());
    EXPECT_TRUE(Until::showPanel);
}

TEST_F(Dialogs, labelsSpeakVietnameseOnAVietnameseSystem) {
    // A separate farm is used because start() would pin the language to English. The override is
    // set before startFarm(), so labels already see it when the scene comes up.
    FarmHarness farm;
    farm.engine().clock().setLanguageOverride("vi");
    farm.confirmedTutorial(4, 0);
    farm.startFarm();
    farm.hub()._showDialog(10);
    lark::GameObject* exit = farm.hub().dialog[10].get();
    EXPECT_EQ(exit->find("panel/question")->getComponent<lark::Text>()->text, "Bạn muốn thoát trò chơi?");
    farm.hub()._showDialog(settings);
    EXPECT_NE(farm.hub().dialog[settings]->find("panel/title")->getComponent<lark::Text>()->text, "Settings");
}

}  // namespace
}  // namespace lm
