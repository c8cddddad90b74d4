// A factory's records across restarts and damaged saves, and its dialogs answered twice.
#include <gtest/gtest.h>

#include "game/core/Until.h"
#include "game/production/LoadDialogNhamay.h"
#include "game/production/NhamayControll.h"
#include "game/production/ProductionHarness.h"

namespace lm::test {
namespace {

constexpr int flour = 18, popcorn = 33, sugar = 34;

class FactoryRecordsTest : public ::testing::Test, public ProductionHarness {
protected:
    void SetUp() override {
        prepare(20, 500);
        store().setInt("Diamod", 20);
    }
    int now() { return Until::timeNow(); }
};

// Held at a full list, released by a collect-all that a quit cuts short: the next good starts at the
// release, not at the end of the held one.
TEST_F(FactoryRecordsTest, AQuitDuringTheHandOutThatReleasedAHeldGoodStartsTheNextGoodAtTheRelease) {
    start();
    storeFinished("nhamay", 0, {flour, flour, flour, flour});
    storeQueue("nhamay", 0, {popcorn, sugar}, now() - timept(popcorn) - timept(sugar) - 100);
    NhamayControll* n = placeFactory("nhamay", 0);
    tick(1.1f);
    ASSERT_TRUE(n->headHeld());
    tapFactory(n);
    tick(0.1f);  // one good handed out: room for the held popcorn
    restart();
    n = placeFactory("nhamay", 0);
    tick(0.1f);
    EXPECT_EQ(queue("nhamay", 0), std::vector<int>{sugar});
    EXPECT_NEAR(n->timeClock, timept(sugar), 2);
    std::vector<int> waiting = finished("nhamay", 0);
    EXPECT_EQ(std::count(waiting.begin(), waiting.end(), popcorn), 1);
    EXPECT_EQ(std::count(waiting.begin(), waiting.end(), sugar), 0);
}

// A damaged save with gaps in the finished list: every good is handed out once, whichever way it is taken.
TEST_F(FactoryRecordsTest, GapsInAStoredFinishedListNeverHandAGoodOutTwice) {
    struct Case {
        const char* name;
        std::vector<int> stored;  // as the four entries stand, 0 a gap
        bool collectAll;
    };
    const Case cases[] = {{"gapThenGoodsOneByOne", {flour, 0, popcorn, 0}, false},
                          {"goodsAfterTwoGapsOneByOne", {0, 0, popcorn, sugar}, false},
                          {"gapsCollectAll", {0, flour, 0, popcorn}, true}};
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int id : {flour, popcorn, sugar}) store().setInt("vpkho" + std::to_string(id), 0);
        storeQueue("nhamay", 0, {}, 0);
        for (int k = 0; k < 4; ++k) store().setInt("thuhoachnhamay0" + std::to_string(k), c.stored[k]);
        restart();
        NhamayControll* n = placeFactory("nhamay", 0);
        ASSERT_NE(n->objchothuhoach.get(), nullptr);
        if (c.collectAll) {
            tapFactory(n);
            tick(1.5f);
        } else {
            for (int i = 0; i < 4 && n->objchothuhoach; ++i) {
                lark::GameObject* good = bubbleGood(n, 0);
                ASSERT_NE(good, nullptr);
                tap(good);
                tick(0.2f);
            }
        }
        for (int id : {flour, popcorn, sugar}) {
            int want = static_cast<int>(std::count(c.stored.begin(), c.stored.end(), id));
            EXPECT_EQ(stock(id), want) << id;
        }
        EXPECT_TRUE(finished("nhamay", 0).empty());
    }
}

TEST_F(FactoryRecordsTest, TwoQuickYesTapsBuyTheSlotOnce) {
    start();
    NhamayControll* a = placeFactory("maythucan", 0);
    tapFactory(a);
    clickButton(slot(a, 0));
    ASSERT_TRUE(dialog(6)->activeSelf());
    lark::GameObject* yes = dialog(6)->find("panel/btnYes");
    tap(yes);
    tick(0.1f);
    tap(yes);
    tick(0.6f);
    EXPECT_EQ(prefs().getDiamod(), 20 - LoadDialogNhamay::slotPrices[0]);
    EXPECT_EQ(storedInt("themosxmaythucan00"), 1);
    EXPECT_NE(storedInt("themosxmaythucan01"), 1);
}

TEST_F(FactoryRecordsTest, TheHeldGoodsLabelInBothLanguages) {
    for (const char* lang : {"en", "vi"}) {
        SCOPED_TRACE(lang);
        engine().clock().setLanguageOverride(lang);
        start();
        storeFinished("nhamay", 0, {flour, flour, flour, flour});
        storeQueue("nhamay", 0, {popcorn}, now() - timept(popcorn) - 10);
        NhamayControll* n = placeFactory("nhamay", 0);
        tick(1.1f);
        ASSERT_TRUE(n->headHeld());
        // Goods wait, so a tap collects; the dialog comes from the bubble's own factory tap afterwards.
        n->checkThuhoach = false;
        tapFactory(n);
        ASSERT_TRUE(dialog(3)->activeSelf());
        tick(1.1f);
        EXPECT_EQ(textOf(n->txtTime.get()->gameObject()),
                  std::string(lang) == "vi" ? "Chờ thu hoạch" : "Collect first");
        closeDialogs();
        restart();
    }
}

}  // namespace
}  // namespace lm::test
