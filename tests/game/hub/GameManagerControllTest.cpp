/*
 * Checks what the hub does for the rest of the game: the back key, wallet texts, floating
 * messages, gain popups, effects, camera moves, shop arrays and the catalogue's id order. Tests
 * call the hub directly or send input through the harness, then look up the spawned objects by
 * name in the scene and read their children. Popups remove themselves after a fixed time, so many
 * tests tick past that time before making the next one. Tutorial state and language are set before
 * the farm starts.
 */
#include "game/hub/GameManagerControll.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/FarmHarness.h"
#include "game/core/TouchCamera.h"
#include "game/core/Until.h"
#include "game/field/OdatControll.h"
#include "game/ui/SoundController.h"

namespace lm {
namespace {

using test::FarmHarness;

// The popup's first child is its canvas, and that canvas's first child carries the text. Changing
// the popup's layout means changing this path.
lark::Text* messageText(lark::GameObject* popup) {
    return popup->child(0)->child(0)->getComponent<lark::Text>();
}

// The key is held for a tenth of a second, yet a single message may exist and the exit dialog,
// number 10, must stay shut.
TEST(BackKey, duringTheTutorialShowsOneMessageHoweverLongItIsHeld) {
    FarmHarness h;
    h.engine().clock().setLanguageOverride("en");
    h.startFarm();
    h.holdBack(0.1f);
    EXPECT_EQ(h.count("objText"), 1);
    EXPECT_FALSE(h.hub().dialog[10]->activeSelf());
    EXPECT_FALSE(Until::showPanel);
    lark::GameObject* msg = h.find("objText");
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(messageText(msg)->text, "Please complete the tutorial");
    // This layer puts the message over the interface; messages that belong to the world use
    // "move".
    EXPECT_EQ(msg->child(0)->getComponent<lark::Canvas>()->sortingLayerName, "Canvas");
}

TEST(BackKey, speaksVietnameseOnAVietnameseSystem) {
    FarmHarness h;
    h.engine().clock().setLanguageOverride("vi");
    h.startFarm();
    h.holdBack(0.02f);
    lark::GameObject* msg = h.find("objText");
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(messageText(msg)->text, "Hãy hoàn thành hướng dẫn");
}

TEST(BackKey, afterTheTutorialOpensTheExitDialog) {
    FarmHarness h;
    // Must come before startFarm, so that the farm starts with the tutorial already done.
    h.confirmedTutorial(3, 0);
    h.startFarm();
    h.holdBack(0.05f);
    EXPECT_TRUE(h.hub().dialog[10]->activeSelf());
    EXPECT_TRUE(Until::showPanel);
    EXPECT_EQ(h.count("objText"), 0);
}

// The developers' start: one tap from a farm in its tutorial gives a new farm past it, with the camera free
// to pan and the button gone.
TEST(DevSkipTutorial, oneTapStartsANewFarmPastTheTutorialWithTheCameraFree) {
    FarmHarness h;
    h.startFarm(true);
    h.tick(1.2f);
    // The test proves something only if it begins inside the tutorial, where this returns true.
    ASSERT_TRUE(h.prefs().checkHuongdan());
    ASSERT_NE(h.find("devFreshStart"), nullptr);
    h.tap("devFreshStart");
    h.tick(1.2f);
    EXPECT_FALSE(h.prefs().checkHuongdan()) << "the first tap counts";
    EXPECT_EQ(h.find("devFreshStart"), nullptr) << "no button past the tutorial";
    // A new farm's first day offers the daily reward, as the end of a real tutorial does.
    ASSERT_TRUE(h.hub().dialogDaily->activeSelf());
    // The reward panel has to be dealt with first: the checks below want no panel showing and the
    // camera released before the drag is tried.
    h.tap("btnDaily0");
    h.tick(0.7f);
    EXPECT_FALSE(TouchCamera::checkCamFollow);
    EXPECT_FALSE(Until::showPanel);
    lark::Vec3 before = lark::Camera::main()->transform().position();
    h.dragScreen({{900, 420}, {700, 380}}, 0.5f);
    // The absolute value accepts a pan either way; it is the distance moved that matters.
    EXPECT_GT(std::abs(lark::Camera::main()->transform().position().x - before.x), 0.5f) << "the camera pans";
}

TEST(WalletTexts, followTheStoreEveryFrame) {
    FarmHarness h;
    h.confirmedTutorial(3, 0, 10);
    h.startFarm();
    // A write that bypasses the facade, as the rewarded video does.
    h.store().setInt("coin", 510);
    h.store().setInt("gem", 7);
    h.store().setInt("Diamod", 9);
    h.frame();
    EXPECT_EQ(h.hub().arTxtUi[1]->text, "510");
    EXPECT_EQ(h.hub().arTxtUi[2]->text, "7");
    EXPECT_EQ(h.hub().arTxtUi[3]->text, "9");
}

class Feedback : public ::testing::Test {
protected:
    void SetUp() override {
        h.confirmedTutorial(5, 0);
        h.startFarm();
    }
    FarmHarness h;
};

TEST_F(Feedback, floatingMessageStaysInTheWorldOrGoesOverTheInterfaceAndLastsTwoSeconds) {
    for (bool overInterface : {false, true}) {
        // The z of 7 is dropped: the message stands at z 0, as the position check below shows.
        h.hub().showObjText({1.5f, -2, 7}, "hello", overInterface);
        lark::GameObject* msg = h.find("objText");
        ASSERT_NE(msg, nullptr);
        EXPECT_EQ(msg->transform().position(), lark::Vec3(1.5f, -2, 0));
        EXPECT_EQ(messageText(msg)->text, "hello");
        lark::GameObject* canvas = msg->child(0);
        EXPECT_EQ(canvas->getComponent<lark::Canvas>()->sortingLayerName, overInterface ? "Canvas" : "move");
        // The camera's size 5 scales pop-ups by 1.6.
        EXPECT_FLOAT_EQ(canvas->transform().localScale().x, 0.01f * 1.6f);
        EXPECT_FLOAT_EQ(canvas->transform().localScale().y, 0.01f * 1.6f);
        // 1.9 s is just inside the two-second life, and the 0.15 s added below takes it to 2.05 s,
        // just past it.
        h.tick(1.9f);
        EXPECT_EQ(h.count("objText"), 1);
        h.tick(0.15f);
        EXPECT_EQ(h.count("objText"), 0);
    }
}

TEST_F(Feedback, currencyPopupPicksTheIconOfItsKind) {
    struct Case {
        const char* kind;
        int icon;
    };
    // An unknown kind is not an error: it falls back to icon 0, the same as coin.
    for (const Case& c : {Case{"gem", 1}, Case{"diamod", 2}, Case{"coin", 0}, Case{"anything", 0}}) {
        h.hub().showObjAddCGD({0, 0, 0}, 25, c.kind, true);
        lark::GameObject* popup = h.find("objAddCGD");
        ASSERT_NE(popup, nullptr);
        lark::GameObject* icon = popup->child(0)->child(0);
        EXPECT_EQ(icon->getComponent<lark::Image>()->picture, h.hub().spCGD[c.icon]) << c.kind;
        EXPECT_EQ(icon->child(0)->getComponent<lark::Text>()->text, "+ 25");
        EXPECT_EQ(popup->child(0)->getComponent<lark::Canvas>()->sortingLayerName, "Canvas");
        // Waits until the popup is gone, so that the lookup by name in the next case cannot find
        // this one.
        h.tick(2.05f);
        EXPECT_EQ(h.count("objAddCGD"), 0);
    }
}

std::string pictureOf(lark::GameObject* slot) {
    return slot->child(0)->getComponent<lark::SpriteRenderer>()->picture;
}

// Child 0 of the popup shows the gain itself and child 2 an extra item. The popup lives five
// seconds, hence the wait between kinds: find must return the new one.
TEST_F(Feedback, harvestPopupShowsWhatEachKindOfGainBrings) {
    auto& hub = h.hub();
    lark::GameObject* at = h.find("nhakho");
    ASSERT_NE(at, nullptr);

    hub._sinhObjThuhoach(at, 3, "rac");
    lark::GameObject* p = h.find("objThuhoach");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->transform().position(), at->transform().position());
    // For "rac" there is no item to show, but the popup and the harvest sound still come.
    EXPECT_FALSE(p->child(0)->activeSelf());
    EXPECT_TRUE(h.engine().scene().findObjectOfType<SoundController>()->SoundAudio[3]->isPlaying());
    h.tick(5.05f);
    EXPECT_EQ(h.count("objThuhoach"), 0);

    hub._sinhObjThuhoach(at, 3, "vatphamcv");
    p = h.find("objThuhoach");
    EXPECT_TRUE(p->child(0)->activeSelf());
    EXPECT_EQ(pictureOf(p->child(0)), hub.dataNongSan.data[3].hinhanh);
    EXPECT_EQ(p->child(0)->child(0)->getComponent<lark::SpriteRenderer>()->sortingLayerName, "Canvas");
    EXPECT_FALSE(p->child(1)->activeSelf());
    EXPECT_FALSE(p->child(2)->activeSelf());
    h.tick(5.05f);

    hub._sinhObjThuhoach(at, 3, "momap");
    p = h.find("objThuhoach");
    // The id 3 passed in is not what is shown: this kind has its own fixed pair, idThuocno in the
    // first slot and idCua in the third.
    EXPECT_EQ(pictureOf(p->child(0)), hub.dataNongSan.data[hub.idThuocno].hinhanh);
    EXPECT_FALSE(p->child(1)->activeSelf());
    EXPECT_TRUE(p->child(2)->activeSelf());
    EXPECT_EQ(pictureOf(p->child(2)), hub.dataNongSan.data[hub.idCua].hinhanh);
    h.tick(5.05f);

    hub._sinhObjThuhoach(at, 3, "nhamay");
    p = h.find("objThuhoach");
    // This kind shows iconMake, where "vatphamcv" above shows hinhanh for the same item. The extra
    // slot is left unchecked because a bonus may turn up there by chance.
    EXPECT_EQ(pictureOf(p->child(0)), hub.dataNongSan.data[3].iconMake);
}

TEST_F(Feedback, harvestedPlotShowsItsOwnCrop) {
    auto plots = h.findAll<OdatControll>();
    ASSERT_FALSE(plots.empty());
    OdatControll* plot = plots.front();
    // The plot's crop is 2 while the id passed below is 5. The picture must be that of crop 2, so
    // it is taken from the plot held in objOdatclick and not from the argument.
    plot->idCay = 2;
    h.hub().objOdatclick = plot;
    h.hub()._sinhObjThuhoach(plot->gameObject(), 5, "caytrong");
    // The newest root object is last in the list, which makes this the popup just created.
    lark::GameObject* p = h.engine().scene().roots().back().get();
    ASSERT_EQ(p->name(), "objThuhoach");
    EXPECT_EQ(pictureOf(p->child(0)), h.hub().dataNongSan.data[2].iconMake);
}

TEST_F(Feedback, aboutOneHarvestInTenBringsASpecialItem) {
    auto& hub = h.hub();
    lark::GameObject* at = h.find("nhakho");
    std::set<int> specials;
    int bonuses = 0;
    const int runs = 2000;
    int stockBefore = 0;
    // Sums the stock of the special items, from idCua up to but not including idSpeedTime, so that
    // the gain over the whole run can be compared with the bonuses seen.
    for (int id = hub.idCua; id < hub.idSpeedTime; ++id) stockBefore += h.prefs().getVpKho(id);
    for (int i = 0; i < runs; ++i) {
        hub._sinhObjThuhoach(at, 1, "nhamay");
        // Up to 200 popups with the same name are alive at once, so a lookup by name could return
        // an older one; the last root is the one just made.
        lark::GameObject* p = h.engine().scene().roots().back().get();
        ASSERT_EQ(p->name(), "objThuhoach");
        if (p->child(2)->activeSelf()) {
            ++bonuses;
            // The popup exposes a picture and no id, so the id is found by searching the catalogue
            // for that icon. An icon shared with an ordinary item would add that item too and fail
            // the range check below.
            std::string pic = pictureOf(p->child(2));
            for (int id = 0; id < hub.catalogueSize(); ++id)
                if (hub.dataNongSan.data[id].iconMake == pic) specials.insert(id);
        }
        // Lets the popups gathered so far expire, which keeps the scene from growing to 2000 of
        // them.
        if (i % 200 == 0) h.tick(5.1f);
    }
    int stockAfter = 0;
    for (int id = hub.idCua; id < hub.idSpeedTime; ++id) stockAfter += h.prefs().getVpKho(id);
    // Each bonus shown must have put exactly one special item into the warehouse.
    EXPECT_EQ(stockAfter - stockBefore, bonuses);
    // One in ten of 2000 runs is 200, so 131 to 269 bonuses pass. That is about five standard
    // deviations either way, wide enough that chance alone hardly ever fails the test.
    EXPECT_GT(bonuses, runs / 10 - 70);
    EXPECT_LT(bonuses, runs / 10 + 70);
    ASSERT_FALSE(specials.empty());
    EXPECT_GE(*specials.begin(), hub.idCua);
    EXPECT_LT(*specials.rbegin(), hub.idSpeedTime);
    // idSpeedTime is the end of the range and not part of it, so this item must never be handed
    // out.
    EXPECT_EQ(h.prefs().getVpKho(hub.idSpeedTime), 0);
}

TEST_F(Feedback, flyingItemGoesWhereItIsSentWithoutTheRest) {
    // Here the picture is given by name instead of being looked up from an item id.
    h.hub().sinhvatphamnhan({0, 0, 0}, "pill", h.hub().posCoin);
    lark::GameObject* p = h.find("objThuhoach");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->child(0)->activeSelf());
    EXPECT_EQ(pictureOf(p->child(0)), "pill");
    EXPECT_FALSE(p->child(1)->activeSelf());
    EXPECT_FALSE(p->child(2)->activeSelf());
}

TEST_F(Feedback, effectsLastOneAndAHalfSeconds) {
    h.hub().playEff(1, {2, 2, 0});
    EXPECT_EQ(h.count("eff1"), 1);
    h.tick(1.4f);
    EXPECT_EQ(h.count("eff1"), 1);
    h.tick(0.15f);
    EXPECT_EQ(h.count("eff1"), 0);
    int before = static_cast<int>(h.engine().scene().roots().size());
    // Numbers outside the effect list must be ignored: no object is added to the scene.
    h.hub().playEff(42, {0, 0, 0});
    h.hub().playEff(-1, {0, 0, 0});
    EXPECT_EQ(static_cast<int>(h.engine().scene().roots().size()), before);
}

TEST_F(Feedback, cameraMoveLooksAtThePointFromJustAbove) {
    h.hub()._camView({-4, 1, 3});
    h.tick(0.6f);
    lark::Vec3 at = h.hub().mainCam->transform().position();
    EXPECT_NEAR(at.x, -4, 1e-4);
    // The camera settles 1.2 above the point, 1 + 1.2 = 2.2. Its depth stays at -40 whatever z the
    // point has.
    EXPECT_NEAR(at.y, 2.2f, 1e-4);
    EXPECT_FLOAT_EQ(at.z, -40);
}

TEST_F(Feedback, warehouseTakesGoodsWithItsAnimation) {
    auto* anim = h.find("nhakho")->getComponent<lark::Animator>();
    ASSERT_EQ(anim, h.hub().animNhakho.get());
    h.hub().playAnimNhakho();
    // The trigger is read straight after the call, before another frame runs.
    EXPECT_TRUE(anim->triggerSet("addsp"));
}

TEST(ShopArrays, tagsFindTheirArray) {
    FarmHarness h;
    h.startFarm();
    auto& hub = h.hub();
    for (const char* tag : {"nhamay", "maythucan", "maysua", "thomay", "douong", "nuongthit", "lonuong",
                            "thucong", "daubep", "chuong", "gieng"})
        EXPECT_EQ(hub.getArrObj(tag), &hub.objNha) << tag;
    EXPECT_EQ(hub.getArrObj("trangtri"), &hub.objTrangtri);
    EXPECT_EQ(hub.getArrObj("hangraoInstan"), &hub.objWall);
    EXPECT_EQ(hub.getArrObj("roadInstan"), &hub.objRoad);
    // Unknown tags give null, so callers have to check the result. "pets" is among them even
    // though the hub has a filled objPes.
    for (const char* tag : {"pets", "odat", "", "rac"}) EXPECT_EQ(hub.getArrObj(tag), nullptr) << tag;
    EXPECT_FALSE(hub.objNha.empty());
    EXPECT_FALSE(hub.objPes.empty());
}

TEST(Catalogue, hubHoldsTheContentsIdsInTheirOrder) {
    FarmHarness h;
    h.startFarm();
    auto& hub = h.hub();
    EXPECT_TRUE(hub.hasCatalogue());
    EXPECT_LE(hub.idStarTA, hub.idEndTA);
    // The special items are picked from the range idCua to idSpeedTime, which works only while the
    // catalogue keeps this order. The loop below checks that three named items lie inside that
    // range.
    EXPECT_LT(hub.idBinhtuoinuoc, hub.idCua);
    EXPECT_LT(hub.idCua, hub.idSpeedTime);
    for (int id : {hub.idThuocno, hub.idKeo, hub.idXeng}) {
        EXPECT_GE(id, hub.idCua);
        EXPECT_LT(id, hub.idSpeedTime);
    }
    // The first index past the end and a negative one both give null, so item can be asked about
    // an id that may not exist.
    EXPECT_EQ(hub.item(hub.catalogueSize()), nullptr);
    EXPECT_EQ(hub.item(-1), nullptr);
    EXPECT_NE(hub.item(0), nullptr);
}

}  // namespace
}  // namespace lm
