#include <gtest/gtest.h>

#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlOffscreen.h"
#include "engine/ui/Image.h"
#include "game/building/BuildingHarness.h"
#include "game/core/Until.h"
#include "game/field/FieldHarness.h"
#include "game/field/OdatControll.h"
#include "game/livestock/ChuongController.h"
#include "game/livestock/MouseDownConvat.h"
#include "game/production/LoadDialogNhamay.h"
#include "game/production/NhamayControll.h"
#include "game/surroundings/QuaKhiCau.h"

namespace lm {
namespace {

using test::BuildingHarness;
using test::FieldHarness;

// A first run of the farm on a fresh store, as a new player meets it.
class Tutorial : public ::testing::Test {
protected:
    BuildingHarness h;

    void firstRun(const char* lang = "en") {
        h.engine().clock().setLanguageOverride(lang);
        h.start();
    }
    bool mentorShown() { return h.hub().dialogNVHD && h.hub().dialogNVHD->activeSelf(); }
    // The bubble's text, shown or about to be.
    std::string mentorSays() {
        lark::GameObject* bubble = h.hub().dialogNVHD ? h.hub().dialogNVHD->find("txtChat") : nullptr;
        return bubble ? h.textOf(bubble->child(0)) : "";
    }
    void tapMentor() {
        h.tap("CanvasNVHD/dialogNVHD");
        h.tick(0.7f);
    }
    int step() { return h.prefs().getBuocHuongdan(); }
    int chat() { return h.prefs().getChat(); }
    OdatControll* plot(int id) { return h.plot("Odat dat", id); }
    lark::GameObject* hand() { return h.hub().hand.get(); }
    // The hand points at the object when it stands above it.
    bool handAt(lark::GameObject* obj) {
        if (!hand() || !obj) return false;
        lark::Vec3 a = hand()->transform().position(), b = obj->transform().position();
        return std::abs(a.x - b.x) < 0.05f && std::abs(a.y - b.y) < 0.05f;
    }
    // A display button that opens a dialog only says the tutorial comes first.
    void refused(const std::string& button, int dialogIndex) {
        int before = h.textsReading("Please complete the tutorial");
        h.tapUi(button);
        h.tick(0.1f);
        EXPECT_EQ(h.textsReading("Please complete the tutorial"), before + 1) << button;
        EXPECT_FALSE(h.hub().dialog[dialogIndex]->activeSelf()) << button;
    }
    // The three opening lines, tapped through.
    void greet() {
        h.tick(1.0f);
        for (int i = 0; i < 3; ++i) tapMentor();
        h.tick(0.6f);
    }
};

// The picture of the mentor the dialog shows now.
std::string mentorFace(lark::GameObject* dialog) {
    std::string face;
    for (int i = 0; i < 2 && dialog && i < dialog->childCount(); ++i)
        if (dialog->child(i)->activeSelf()) face = dialog->child(i)->getComponent<lark::Image>()->picture;
    return face;
}

TEST_F(Tutorial, theMentorKeepsOneFaceThroughEveryLine) {
    firstRun();
    h.tick(1.0f);
    std::string first = mentorFace(h.hub().dialogNVHD.get());
    ASSERT_FALSE(first.empty());
    // Each showing draws one of the two places again; whichever it draws, it is the same mentor.
    for (int i = 0; i < 12; ++i) {
        h.hub().dialogNVHD->setActive(false);
        h.frame();
        h.hub().showNVHD0();
        h.tick(0.6f);
        EXPECT_EQ(mentorFace(h.hub().dialogNVHD.get()), first) << "showing " << i;
    }
}

TEST_F(Tutorial, theMentorGreetsAndEachTapMovesTheConversationOn) {
    firstRun();
    h.tick(1.0f);
    ASSERT_TRUE(mentorShown());
    EXPECT_EQ(mentorSays(), "Hello! My name is Anna, welcome to the Larkmeadow.");
    EXPECT_TRUE(Until::showPanel);
    tapMentor();
    EXPECT_EQ(mentorSays(), "I will guide you in planting, breeding and building.");
    EXPECT_EQ(chat(), 2);
    tapMentor();
    EXPECT_EQ(mentorSays(), "Let's start.");
    EXPECT_EQ(chat(), 3);
    tapMentor();
    h.tick(0.5f);
    EXPECT_FALSE(mentorShown());
    EXPECT_FALSE(Until::showPanel);
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(chat(), 4);
    EXPECT_TRUE(handAt(plot(0)->gameObject()));
}

TEST_F(Tutorial, theSickleHandIsDrawnOverItsPopupAndShowsTheDragAcrossThePlots) {
    lark::Screen::setSize(1280, 800);
    lark::SdlOffscreen view{1280, 800, test::gamePictures()};
    ASSERT_TRUE(view.ok()) << view.error();
    firstRun();
    greet();
    h.tapPlot(plot(0));
    h.tick(0.6f);
    lark::GameObject* popup = h.hub().dialogTime.get();
    ASSERT_NE(popup, nullptr);
    lark::GameObject* tool = popup->find("panel/btnTool");
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(hand(), nullptr);
    std::vector<lark::SpriteRenderer*> pictures = hand()->getComponentsInChildren<lark::SpriteRenderer>();
    ASSERT_EQ(pictures.size(), 1u);
    lark::GameObject* picture = pictures[0]->gameObject();

    // Drawn after the popup's sickle, so it is seen over it.
    auto drawnAt = [&](const std::string& name) {
        std::vector<lark::Renderer::Command> steps = view.renderer().steps(h.scene());
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (steps[i].picture && steps[i].picture->name == name) return static_cast<int>(i);
        return -1;
    };
    int sickle = drawnAt("tool.sickle"), handStep = drawnAt("hud.handDown");
    ASSERT_GE(sickle, 0);
    ASSERT_GE(handStep, 0);
    EXPECT_GT(handStep, sickle) << "the hand is drawn under the sickle popup";

    // Over a few seconds the hand goes from the sickle to each ripe plot and back again.
    lark::Vec2 from = h.worldAt(tool);
    std::vector<lark::Vec2> stops{from};
    for (int id : {0, 1, 2}) stops.push_back(h.at(plot(id)));
    std::vector<float> nearest(stops.size(), 1e9f);
    // The hand's fingertip is a little left of its picture's centre, under it; it bobs by a quarter unit.
    const lark::Vec2 tipFromCentre{-0.1f, -0.55f};
    std::vector<lark::Vec2> seen;
    for (int i = 0; i < 60; ++i) {
        h.tick(0.05f);
        lark::Vec3 c = picture->transform().position();
        lark::Vec2 tip = lark::Vec2{c.x, c.y} + tipFromCentre;
        seen.push_back(tip);
        for (std::size_t k = 0; k < stops.size(); ++k)
            nearest[k] = std::min(nearest[k], std::hypot(tip.x - stops[k].x, tip.y - stops[k].y));
    }
    for (std::size_t k = 0; k < stops.size(); ++k)
        EXPECT_LT(nearest[k], 0.3f) << (k == 0 ? "the sickle" : "plot " + std::to_string(k - 1))
                                    << " is never pointed at; nearest " << nearest[k];
    EXPECT_NE(seen.front(), seen[seen.size() / 2]) << "the hand stands still";
}

TEST_F(Tutorial, aSecondTapWhileTheFirstIsHandledIsIgnored) {
    firstRun();
    greet();
    // Bring the mentor back at a later line and tap twice at once.
    h.prefs().setBuocHuongdan(2);
    h.tick(0.6f);
    ASSERT_TRUE(mentorShown());
    h.tap("CanvasNVHD/dialogNVHD");
    h.tap("CanvasNVHD/dialogNVHD");
    h.tick(1.0f);
    EXPECT_EQ(chat(), 5);
}

TEST_F(Tutorial, harvestingTheWheatInAnyOrderLeadsToTheOrderBoardOnce) {
    firstRun("vi");
    greet();
    for (int id : {2, 0, 1}) {
        ASSERT_EQ(plot(id)->ttodat, "thuhoach") << id;
        h.tapPlot(plot(id));
        h.sweepPopupTool("btnTool", {plot(id)});
        h.tick(0.7f);
        EXPECT_EQ(plot(id)->ttodat, "null");
        if (id != 1) {
            // The hand moved on to a plot still ripe.
            EXPECT_EQ(step(), 1);
            ASSERT_NE(hand(), nullptr);
            EXPECT_TRUE(handAt(plot(id == 2 ? 0 : 1)->gameObject()));
        }
    }
    EXPECT_EQ(step(), 2);
    EXPECT_TRUE(Until::checkThuhoachlua);
    h.tick(0.6f);
    ASSERT_TRUE(mentorShown());
    EXPECT_EQ(mentorSays(),
              "Nhấn vào bảng đơn hàng và chuyển đơn hàng theo yêu cầu để nhận lại tiền và kinh nghiệm");
    tapMentor();
    h.tick(1.5f);
    EXPECT_EQ(chat(), 5);
    EXPECT_TRUE(handAt(h.find("bangorder")));
}

// The tutorial as a new player plays it, only by taps, drags and waits, stage after stage.
TEST_F(Tutorial, aNewPlayerPlaysItThroughFromTheHarvestToTheBalloon) {
    firstRun();
    greet();
    // Harvest: the three ripe wheat plots.
    for (int id : {0, 1, 2}) {
        h.tapPlot(plot(id));
        h.sweepPopupTool("btnTool", {plot(id)});
        h.tick(0.7f);
    }
    ASSERT_EQ(step(), 2);
    // The mentor's order line, then the board and the send button.
    h.tick(0.6f);
    ASSERT_TRUE(mentorShown());
    tapMentor();
    h.tick(1.5f);
    EXPECT_TRUE(handAt(h.find("bangorder")));
    h.tap("bangorder");
    h.tick(0.7f);
    ASSERT_TRUE(h.hub().dialog[2]->activeSelf());
    h.tap("btnSend");
    h.tick(0.3f);
    ASSERT_EQ(step(), 3);
    EXPECT_EQ(h.prefs().getLevel(), 2);
    ASSERT_TRUE(h.hub().dialog[5]->activeSelf());
    // Blocked meanwhile: the settings button refuses with one message.
    h.tap(h.hub().dialog[5]->find("panel/btnClose"));
    h.tick(0.7f);
    EXPECT_FALSE(h.hub().dialog[5]->activeSelf());
    // The mentor congratulates, then planting: the tutorial plot is emptied and pointed at.
    h.tick(1.2f);
    ASSERT_TRUE(mentorShown());
    EXPECT_EQ(mentorSays(), "Congratulations on leveling up, keep on farming");
    tapMentor();
    h.tick(0.7f);
    EXPECT_EQ(plot(2)->ttodat, "null");
    EXPECT_TRUE(handAt(plot(2)->gameObject()));
    h.sweepSeed(plot(2), 0, {plot(2)});
    h.tick(0.7f);
    EXPECT_EQ(plot(2)->ttodat, "caypt");
    ASSERT_EQ(step(), 4);
    // The sign of a new plot.
    h.tick(0.6f);
    ASSERT_TRUE(mentorShown());
    EXPECT_EQ(mentorSays(), "Click on the sign to open a new farming slot");
    tapMentor();
    h.tick(1.5f);
    lark::GameObject* locked = h.hub().odatKhoa.front().get();
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(handAt(locked));
    h.tap(locked);
    h.tick(0.2f);
    ASSERT_TRUE(h.hub().dialog[4]->activeSelf());
    h.tap(h.hub().dialog[4]->find("panel/btnYes"));
    h.tick(3.5f);
    ASSERT_EQ(step(), 5);
    // The mentor sends the player to the shop; its button gets the interface hand.
    h.tick(0.6f);
    ASSERT_TRUE(mentorShown());
    tapMentor();
    h.tick(1.2f);
    EXPECT_TRUE(h.hub().objHandMap[0]->activeSelf());
    refused("btnKho", 7);
    // The balloon of the last stage is on its way.
    EXPECT_EQ(h.engine().scene().findGameObjectsWithTag("khicau").size(), 1u);

    // The feed mill: the shop opens on its button, the mill waits in move mode, goes on a cell, is confirmed.
    h.tapUi("btnShop");
    h.tick(0.7f);
    ASSERT_TRUE(h.hub().shopController->gameObject()->activeInHierarchy());
    h.tapShopButton(0, "maythucan");
    lark::GameObject* mill = h.hub().objInstance.get();
    ASSERT_NE(mill, nullptr);
    h.dragTo(mill, h.cellPos(h.cellAt({0.8f, 0.0f})));
    h.tick(1.0f);
    EXPECT_TRUE(h.hub().objHandMap[1]->activeInHierarchy())
        << "the hand on the confirm button " << h.hub().objHandMap[1]->path() << " self "
        << h.hub().objHandMap[1]->activeSelf();
    h.confirm();
    h.tick(0.5f);
    ASSERT_EQ(step(), 6);
    EXPECT_EQ(h.prefs().getLevel(), 3);
    ASSERT_TRUE(h.hub().dialog[5]->activeSelf());
    h.tap(h.hub().dialog[5]->find("panel/btnClose"));
    h.tick(1.2f);
    // Making feed: the mentor, the hand on the mill, the factory dialog.
    ASSERT_TRUE(mentorShown());
    tapMentor();
    h.tick(0.7f);
    EXPECT_TRUE(handAt(mill));
    h.tap(mill);
    h.tick(0.7f);
    ASSERT_EQ(step(), 7);
    ASSERT_TRUE(h.hub().dialog[3]->activeSelf());
    auto* factory = mill->getComponent<NhamayControll>();
    ASSERT_NE(factory, nullptr);
    lark::GameObject* recipe = h.find("recipe19");
    ASSERT_NE(recipe, nullptr);
    lark::Vec2 from = h.worldAt(recipe);
    lark::Vec2 to = h.worldAt(factory->panelSX->itemDangsx.get());
    h.drag({from, from + lark::Vec2{0, 0.9f}, to, to}, 1.2f);
    h.tick(0.3f);
    EXPECT_FALSE(h.prefs().getListMake("maythucan", factory->idLuoi).empty());
    h.tap(h.hub().dialog[3]->find("panels/panel maythucan/btnClose"));
    h.tick(1.2f);
    // The chicken pen.
    ASSERT_TRUE(mentorShown());
    EXPECT_EQ(mentorSays(), "Very well, keep building: now the henhouse");
    tapMentor();
    h.tick(1.2f);
    // Blocked meanwhile: the display's settings button only says why.
    refused("btnSetting", 11);
    h.tapUi("btnShop");
    h.tick(0.7f);
    EXPECT_EQ(step(), 8);
    h.tapShopButton(0, "1.chuongga");
    lark::GameObject* pen = h.hub().objInstance.get();
    ASSERT_NE(pen, nullptr);
    h.dragTo(pen, h.cellPos(h.cellAt({4.4f, 0.0f})));
    h.confirm();
    h.tick(0.5f);
    ASSERT_EQ(step(), 9);
    // Feeding the hens with the bag the new pen came with.
    h.tick(0.6f);
    ASSERT_TRUE(mentorShown());
    tapMentor();
    h.tick(1.2f);
    EXPECT_TRUE(handAt(pen));
    auto* chuong = pen->getComponent<ChuongController>();
    ASSERT_NE(chuong, nullptr);
    h.tap(pen);
    h.tick(0.3f);
    lark::GameObject* popup = h.hub().dialogTime.get();
    ASSERT_NE(popup, nullptr);
    lark::GameObject* bag = popup->find("btnTui");
    ASSERT_NE(bag, nullptr);
    std::vector<lark::Vec2> path{h.worldAt(bag)};
    for (auto& a : chuong->convat)
        if (a) path.push_back(h.at(a->gameObject()));
    h.drag(path, 2);
    h.tick(0.7f);
    ASSERT_EQ(step(), 10);
    // The balloon: the mentor points at it, and its gift ends the tutorial.
    h.tick(0.6f);
    ASSERT_TRUE(mentorShown());
    tapMentor();
    lark::GameObject* balloon = h.engine().scene().findWithTag("khicau");
    ASSERT_NE(balloon, nullptr);
    for (int i = 0; i < 120 && balloon->getComponent<QuaKhiCau>()->vitri != -1; ++i) h.tick(0.5f);
    ASSERT_EQ(balloon->getComponent<QuaKhiCau>()->vitri, -1);
    h.hub()._camView(balloon->transform().position());
    h.tick(0.8f);
    int coins = h.prefs().getCoin(), diamonds = h.prefs().getDiamod();
    h.tap(balloon);
    h.tick(0.2f);
    EXPECT_TRUE(h.prefs().getCoin() > coins || h.prefs().getDiamod() > diamonds);
    EXPECT_FALSE(h.prefs().checkHuongdan());
    EXPECT_EQ(step(), 0);
    // The end is recorded with the gift, so a quit now keeps the farm.
    EXPECT_EQ(h.store().getInt("TutCompletd"), 1);
    // The daily reward a second later, then the confirmation that keeps the farm.
    h.tick(1.2f);
    EXPECT_TRUE(h.hub().dialogDaily->activeSelf());
    h.tick(2.2f);
    EXPECT_EQ(h.store().getInt("TutCompletd"), 1);
    h.tap("btnDaily0");
    h.tick(0.7f);
    h.restart();
    EXPECT_FALSE(h.prefs().checkHuongdan());
    EXPECT_EQ(h.prefs().getLevel(), 3);
    EXPECT_TRUE(h.store().getInt("luoisinhvat" + std::to_string(h.cellAt({0.8f, 0.0f})->idLuoi)));
}

TEST_F(Tutorial, leavingInTheMiddleStartsItAgainFromAWipedStore) {
    firstRun();
    greet();
    for (int id : {0, 1, 2}) {
        h.tapPlot(plot(id));
        h.sweepPopupTool("btnTool", {plot(id)});
        h.tick(0.7f);
    }
    ASSERT_EQ(step(), 2);
    EXPECT_EQ(h.stock(0), 6);
    h.restart();
    h.tick(1.0f);
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(chat(), 0);
    EXPECT_EQ(h.stock(0), 3);
    EXPECT_EQ(h.prefs().getCoin(), 1000);
    EXPECT_EQ(h.prefs().getLevel(), 1);
    for (int id : {0, 1, 2}) EXPECT_EQ(plot(id)->ttodat, "thuhoach") << id;
    EXPECT_TRUE(mentorShown());
}

TEST_F(Tutorial, theBackKeyIsRefusedWithAMessage) {
    firstRun();
    greet();
    h.holdBack(0.05f);
    h.tick(0.1f);
    // The message repeats each frame the key stays down.
    EXPECT_GE(h.textsReading("Please complete the tutorial"), 1);
    EXPECT_FALSE(h.hub().dialog[10]->activeSelf());
}

}  // namespace
}  // namespace lm
