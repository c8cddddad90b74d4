/*
 * Follows one factory on the farm through its whole cycle: a stored queue is caught up when the
 * factory is placed, counts down, moves its goods to the finished list and hands them out to the
 * stock. Most tests write the queue, start stamp and finished list first and place the factory
 * afterwards, because that is when it reads them. Results are then read back both from the
 * component and from the store, so a countdown that looks right but is stored wrongly still fails.
 * Time passes either through tick, which runs frames, or through a clock jump without frames. The
 * last test compares the three time formats without a scene.
 */
#include <gtest/gtest.h>

#include "game/core/Until.h"
#include "game/production/ItemMakeSp.h"
#include "game/production/LoadDialogNhamay.h"
#include "game/production/NhamayControll.h"
#include "game/production/ProductionHarness.h"

namespace lm::test {

namespace {

constexpr int flour = 18, chickenFeed = 19, pigFeed = 20, popcorn = 33, sugar = 34;

class NhamayControllTest : public ::testing::Test, public ProductionHarness {
protected:
    void SetUp() override {
        prepare(20, 500);
        store().setInt("Diamod", 20);
    }
    // Whole seconds, which is why times compared with it or with timeClock are mostly allowed to
    // be one or two off.
    int now() { return Until::timeNow(); }
};

// One row of the catch-up test: what is stored before the factory is placed, and what must be
// there afterwards. A clock of -2 picks a branch with its own expected values, where the row's
// finished, left and stampFromStart are not read.
struct CatchUp {
    const char* name;
    std::vector<int> queue;
    int startAgo;  // seconds before now the head started; negative: in the future
    std::vector<int> finished;
    std::vector<int> left;
    int stampFromStart;  // expected stored stamp, as seconds after the old one (or -1: now)
    int clock;           // expected countdown, -1 for idle
};

TEST_F(NhamayControllTest, CatchUpAtCreationFinishesWhatTheClosedGameMade) {
    const int f = 180, p = 480, s = 720;  // flour, popcorn, sugar
    // The first row needs 180 + 480 + 720 = 1380 s and started 1430 s ago, so all is done and the
    // stamp has moved on by 1380. The second started 180 + 240 = 420 s ago: flour is done, the
    // stamp moves on by 180 to flour's end, and popcorn has 240 of its 480 s left.
    const CatchUp cases[] = {
        {"all three done",
         {flour, popcorn, sugar},
         f + p + s + 50,
         {flour, popcorn, sugar},
         {},
         f + p + s,
         -1},
        {"second half done", {flour, popcorn, sugar}, f + p / 2, {flour}, {popcorn, sugar}, f, p / 2},
        {"stamp in the future", {flour, popcorn}, -5000, {}, {flour, popcorn}, 0, -2},
    };
    for (const CatchUp& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        int old = now() - c.startAgo;
        storeQueue("nhamay", 0, c.queue, old);
        storeFinished("nhamay", 0, {});
        NhamayControll* n = placeFactory("nhamay", 0);
        ASSERT_NE(n, nullptr);
        if (c.clock == -2) {
            // A stamp ahead of the clock counts as due: the head finishes at once, the next starts now.
            tick(0.1f);
            EXPECT_EQ(finished("nhamay", 0), std::vector<int>{flour});
            EXPECT_EQ(queue("nhamay", 0), std::vector<int>{popcorn});
            EXPECT_NEAR(stamp("nhamay", 0), now(), 1);
            EXPECT_NEAR(n->timeClock, p, 1);
        } else {
            EXPECT_EQ(finished("nhamay", 0), c.finished);
            EXPECT_EQ(queue("nhamay", 0), c.left);
            // The stamp moves to the end of the last finished good, not to now. Otherwise the time
            // that the next good had already spent would be lost.
            EXPECT_EQ(stamp("nhamay", 0), old + c.stampFromStart);
            if (c.clock < 0)
                EXPECT_FALSE(n->countdownRunning());
            else
                EXPECT_NEAR(n->timeClock, c.clock, 1);
            // The stored state is right as soon as placeFactory returns; the bubble is checked
            // after a little more time.
            tick(0.1f);
            EXPECT_EQ(bubbleShown(n), static_cast<int>(c.finished.size()));
        }
        // The factory is removed before the next row places another with the same tag and number,
        // which would share its stored records.
        lark::destroy(n->gameObject());
        tick(0.1f);
    }
}

TEST_F(NhamayControllTest, CountdownFollowsTheWallClockAndStartsTheNextGood) {
    start();
    storeQueue("nhamay", 0, {flour, popcorn}, now());
    NhamayControll* n = placeFactory("nhamay", 0);
    EXPECT_NEAR(n->timeClock, 180, 1);
    tick(3);
    EXPECT_NEAR(n->timeClock, 177, 1);
    // The computer sleeps: the clock jumps without frames; the next step is right at once.
    engine().clock().advance(100);
    tick(1.1f);
    EXPECT_NEAR(n->timeClock, 76, 1);
    // About 76 s are left, so the jump and the tick go some 5 s past flour's end. Popcorn still
    // gets its full 480 s: a good finished by the running countdown starts the next one at that
    // moment, unlike the catch-up at creation, which counts from the old good's end.
    engine().clock().advance(80);
    tick(1.1f);
    EXPECT_EQ(finished("nhamay", 0), std::vector<int>{flour});
    EXPECT_EQ(queue("nhamay", 0), std::vector<int>{popcorn});
    EXPECT_NEAR(n->timeClock, 480, 2);
    EXPECT_TRUE(n->countdownRunning());
}

TEST_F(NhamayControllTest, SpeedUpFinishesTheHeadForDiamonds) {
    struct Case {
        std::vector<int> queue;
        std::vector<int> left;
    };
    for (const Case& c : {Case{{flour}, {}}, Case{{flour, popcorn}, {popcorn}}}) {
        start();
        store().setInt("Diamod", 20);
        storeQueue("nhamay", 0, c.queue, now());
        storeFinished("nhamay", 0, {});
        NhamayControll* n = placeFactory("nhamay", 0);
        int price = n->getKcpt();
        EXPECT_EQ(price, 2);  // flour's full price while more than 70 % is left
        n->btnBuyKcpt();
        EXPECT_EQ(prefs().getDiamod(), 20 - price);
        EXPECT_EQ(finished("nhamay", 0), std::vector<int>{flour});
        EXPECT_EQ(queue("nhamay", 0), c.left);
        // With nothing left the countdown must stop; with popcorn left, its stamp is now and its
        // time whole, so the time saved on flour is not credited to it.
        if (c.left.empty()) {
            EXPECT_FALSE(n->countdownRunning());
        } else {
            EXPECT_NEAR(stamp("nhamay", 0), now(), 1);
            EXPECT_NEAR(n->timeClock, timept(popcorn), 1);
            tick(2.1f);
            // One countdown: two seconds take two seconds off.
            EXPECT_NEAR(n->timeClock, timept(popcorn) - 2, 1);
        }
        lark::destroy(n->gameObject());
        tick(0.1f);
    }
}

TEST_F(NhamayControllTest, SpeedUpWithoutDiamondsChangesNothing) {
    start();
    // One diamond does not cover popcorn's price, so neither the balance nor the queue may change.
    store().setInt("Diamod", 1);
    storeQueue("nhamay", 0, {popcorn}, now());
    NhamayControll* n = placeFactory("nhamay", 0);
    n->btnBuyKcpt();
    EXPECT_EQ(prefs().getDiamod(), 1);
    EXPECT_EQ(queue("nhamay", 0), std::vector<int>{popcorn});
    EXPECT_EQ(textsReading("Not enough diamond"), 1);
}

TEST_F(NhamayControllTest, SpeedUpPriceFallsWithTheTimeLeft) {
    start();
    storeQueue("nhamay", 0, {sugar}, now());  // 720 s, 3 diamonds
    NhamayControll* n = placeFactory("nhamay", 0);
    struct Step {
        int elapsed, price;
    };
    // Of 720 s there are 720, 420, 320 and 20 left, or about 100, 58, 44 and 3 percent, for prices
    // of 3, 2, 1 and 1. Even a good that is almost done costs a diamond.
    for (Step s : {Step{0, 3}, Step{300, 2}, Step{400, 1}, Step{700, 1}}) {
        storeQueue("nhamay", 0, {sugar}, now() - s.elapsed);
        // The start is moved back in the store and then read again, so the elapsed time changes
        // without running any frames.
        n->loadListMake();
        EXPECT_EQ(n->getKcpt(), s.price) << s.elapsed;
    }
}

TEST_F(NhamayControllTest, TapCollectsAllLastFirstThreeTenthsApartThenOpens) {
    start();
    storeFinished("nhamay", 0, {flour, popcorn, sugar});
    NhamayControll* n = placeFactory("nhamay", 0);
    tick(0.1f);
    EXPECT_EQ(bubbleShown(n), 3);
    tapFactory(n);
    EXPECT_FALSE(dialog(3)->activeSelf()) << "a tap with goods waiting collects instead of opening";
    // Sugar first; popcorn 0.3 s later; flour 0.3 s after that.
    EXPECT_EQ(stock(sugar), 1);
    EXPECT_EQ(stock(popcorn), 0);
    // tapFactory has already run 0.05 s, so the checks fall about 0.35 s and 0.65 s after the tap,
    // just past the steps at 0.3 and 0.6.
    tick(0.3f);
    EXPECT_EQ(stock(popcorn), 1);
    EXPECT_EQ(stock(flour), 0);
    tick(0.3f);
    EXPECT_EQ(stock(flour), 1);
    // Leaves time after the last good for the hand-out to end and the bubble to go, so that the
    // next tap opens the dialog.
    tick(0.4f);
    EXPECT_TRUE(finished("nhamay", 0).empty());
    EXPECT_EQ(n->objchothuhoach.get(), nullptr);
    tapFactory(n);
    EXPECT_TRUE(dialog(3)->activeSelf()) << "with nothing waiting the tap opens the factory dialog";
}

TEST_F(NhamayControllTest, FeedsComeFourToACollection) {
    start();
    struct Case {
        int id, units;
    };
    // The ids lie on both sides of each edge of the feeds: 18 and 26 give one unit, 19 and 25 give
    // four.
    for (Case c : {Case{flour, 1}, Case{chickenFeed, 4}, Case{25, 4}, Case{26, 1}}) {
        int before = stock(c.id);
        storeFinished("maythucan", 0, {c.id});
        NhamayControll* n = placeFactory("maythucan", 0);
        tick(0.1f);
        lark::GameObject* good = bubbleGood(n, 0);
        ASSERT_NE(good, nullptr);
        tap(good);
        tick(0.1f);
        EXPECT_EQ(stock(c.id) - before, c.units) << c.id;
        EXPECT_TRUE(finished("maythucan", 0).empty());
        lark::destroy(n->gameObject());
        tick(0.1f);
    }
}

TEST_F(NhamayControllTest, AFullFinishedListHoldsTheNextGoodInsteadOfLosingIt) {
    start();
    storeFinished("nhamay", 0, {flour, flour, flour, flour});
    // Both goods are overdue by 100 s, yet neither may finish: popcorn has no free place in the
    // list of four, and sugar cannot pass a held head.
    storeQueue("nhamay", 0, {popcorn, sugar}, now() - 480 - 720 - 100);
    NhamayControll* n = placeFactory("nhamay", 0);
    tick(2);
    EXPECT_TRUE(n->headHeld());
    EXPECT_EQ(queue("nhamay", 0), (std::vector<int>{popcorn, sugar}));
    EXPECT_EQ(finished("nhamay", 0).size(), 4u);
    // The held good survives a restart too.
    restart();
    // A newly placed factory knows only what was stored, so being held has to follow from the full
    // list and the overdue head.
    n = placeFactory("nhamay", 0);
    tick(1.1f);
    EXPECT_TRUE(n->headHeld());
    // Taking one good frees room: popcorn moves over and sugar starts now, with its whole time.
    tap(bubbleGood(n, 0));
    tick(0.1f);
    EXPECT_EQ(finished("nhamay", 0), (std::vector<int>{flour, flour, flour, popcorn}));
    EXPECT_EQ(queue("nhamay", 0), std::vector<int>{sugar});
    EXPECT_NEAR(n->timeClock, timept(sugar), 1);
    EXPECT_FALSE(n->headHeld());
}

TEST_F(NhamayControllTest, AGoodFinishedDuringAHandOutStaysStored) {
    start();
    storeFinished("nhamay", 0, {popcorn, sugar});
    // Flour has at most a second left and falls due within the tick below.
    storeQueue("nhamay", 0, {flour}, now() - 179);
    NhamayControll* n = placeFactory("nhamay", 0);
    n->thuhoach();
    tick(1.5f);  // flour finishes while the two are handed out
    EXPECT_EQ(stock(popcorn), 1);
    EXPECT_EQ(stock(sugar), 1);
    EXPECT_EQ(stock(flour), 0);
    // The hand-out may remove only the goods it gave out. Emptying the whole list at its end would
    // lose the flour that arrived meanwhile.
    EXPECT_EQ(finished("nhamay", 0), std::vector<int>{flour});
    EXPECT_NE(n->objchothuhoach.get(), nullptr);
}

TEST_F(NhamayControllTest, ARestartDuringAHandOutNeitherRepeatsNorLosesGoods) {
    start();
    storeFinished("nhamay", 0, {flour, popcorn, sugar});
    NhamayControll* n = placeFactory("nhamay", 0);
    n->thuhoach();
    // Sugar goes at once and popcorn after 0.3 s; flour would follow at 0.6 s, so the restart
    // falls between two goods.
    tick(0.35f);  // sugar and popcorn handed out
    restart();
    EXPECT_EQ(stock(sugar), 1);
    EXPECT_EQ(stock(popcorn), 1);
    // Each good must leave the stored list when it enters the stock. Removing them all at the end
    // would hand sugar and popcorn out again after the restart.
    EXPECT_EQ(finished("nhamay", 0), std::vector<int>{flour});
    n = placeFactory("nhamay", 0);
    tapFactory(n);
    tick(1);
    EXPECT_EQ(stock(flour), 1);
    EXPECT_EQ(stock(sugar), 1);
    EXPECT_EQ(stock(popcorn), 1);
    EXPECT_TRUE(finished("nhamay", 0).empty());
}

TEST_F(NhamayControllTest, DuringTheTutorialOnlyStepSixOpensTheFactory) {
    start();
    NhamayControll* n = placeFactory("maythucan", 0);
    prefs().setHuongdan(0);
    prefs().setBuocHuongdan(5);
    tapFactory(n);
    EXPECT_FALSE(dialog(3)->activeSelf()) << "step 5 waits for the factory to be built";
    // The step changes while the factory stands, so the tap has to read the current one. Opening
    // the dialog moves it on from 6 to 7.
    prefs().setBuocHuongdan(6);
    tapFactory(n);
    EXPECT_TRUE(dialog(3)->activeSelf());
    EXPECT_EQ(prefs().getBuocHuongdan(), 7);
}

TEST(NhamayTimeFormat, HeadCardAndCountdownFormats) {
    struct Case {
        int t;
        const char *head, *card, *clock;
    };
    // Below an hour the three differ in padding: 65 s is 1:05 on the head, 1:5 on the card and
    // 01:05 on the clock. The card still writes a full minute as 1:00. Under a minute the head and
    // the card show the bare seconds. From 3600 s on all three give hours, minutes and seconds
    // unpadded: 3725 = 3600 + 2 * 60 + 5 is 1:2:5.
    const Case cases[] = {
        {0, "0", "0", "00:00"},
        {5, "5", "5", "00:05"},
        {45, "45", "45", "00:45"},
        {60, "1:00", "1:00", "01:00"},
        {65, "1:05", "1:5", "01:05"},
        {125, "2:05", "2:5", "02:05"},
        {150, "2:30", "2:30", "02:30"},
        {307, "5:07", "5:7", "05:07"},
        {750, "12:30", "12:30", "12:30"},
        {3600, "1:0:0", "1:0:0", "1:0:0"},
        {3725, "1:2:5", "1:2:5", "1:2:5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NhamayControll::getFormatTime(c.t), c.head) << c.t;
        EXPECT_EQ(ItemMakeSp::getFormatTime(c.t), c.card) << c.t;
        EXPECT_EQ(LoadDialogNhamay::formatClock(c.t), c.clock) << c.t;
    }
}

}  // namespace

}  // namespace lm::test
