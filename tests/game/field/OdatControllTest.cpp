/*
 * Follows a plot of the first group through its states: empty ("null"), growing ("caypt") and ripe
 * ("thuhoach"). Crops are planted by tapping the plot and then a seed button, after which the
 * tests compare the plot's state, remaining time and picture with the catalogue record and the
 * stored keys. Time passes in two ways: ticks run the game, while advancing the engine clock
 * before a restart stands for time spent with the game closed. Several tests write stored values
 * directly and restart, because plots load their state from the store at start.
 */
#include "game/field/OdatControll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/content/NongSan.h"
#include "game/field/FieldHarness.h"
#include "game/field/HatgiongForllow.h"
#include "game/field/InstaneHatgiong.h"

namespace lm {
namespace {

using test::FieldHarness;

// A farm with plot 0 of the first group tapped, its seed bar open.
class PlotTest : public ::testing::Test {
protected:
    FieldHarness h;

    void SetUp() override {
        h.prepare(10, 500);
        h.start();
    }

    OdatControll* plot(int id) { return h.plot("Odat dat", id); }

    void openSeedBar(OdatControll* p) {
        h.tap(p->gameObject());
        h.tick(0.1f);
    }

    lark::GameObject* seedButton(int id) { return h.find("seed" + std::to_string(id)); }

    // Taps plot p, then the seed button of item id.
    void plantByTapping(OdatControll* p, int id) {
        // The plot is tapped first so that its seed bar is open when the button is looked up by
        // name. A missing button ends just this helper, so callers check the plot's state
        // afterwards.
        openSeedBar(p);
        lark::GameObject* btn = seedButton(id);
        ASSERT_NE(btn, nullptr);
        h.tap(btn);
        h.tick(0.6f);
    }

    // Returns a reference into the hub's catalogue, so a test can shorten a growing time in place;
    // it has to do so before planting.
    NongSan& record(int id) { return h.hub().dataNongSan.data[id]; }
};

TEST_F(PlotTest, startingPlotsAreEmptyAndTappingOneOpensItsSeedBar) {
    for (int id = 0; id < 6; ++id) {
        ASSERT_NE(plot(id), nullptr) << id;
        EXPECT_EQ(plot(id)->ttodat, "null");
    }
    openSeedBar(plot(3));
    EXPECT_TRUE(h.hub().panelHatgiong->activeSelf());
    EXPECT_TRUE(h.hub().barHatgiong[0]->activeSelf());
    EXPECT_FALSE(h.hub().barHatgiong[1]->activeSelf());
    EXPECT_TRUE(Until::showPanel);
    EXPECT_EQ(h.hub().objOdatclick.get(), plot(3));
}

TEST_F(PlotTest, cropShowsItsThreeStagesOverNinetySecondsThenRipens) {
    record(0).timept = 90;
    int coinsBefore = h.prefs().getCoin();
    plantByTapping(plot(0), 0);
    OdatControll* p = plot(0);
    ASSERT_EQ(p->ttodat, "caypt");
    EXPECT_EQ(h.prefs().getCoin(), coinsBefore - record(0).giamua);
    EXPECT_EQ(h.storedInt("odatOdat dat0"), 1);
    EXPECT_EQ(h.storedInt("odatOdat dat0cay"), 0);
    const Caytrong& c = record(0).caytrong;
    // The remaining time R after each second, against the stage table: 90..60 gd1, 59..30 gd2, 29..1 gd3.
    int start = p->timeClock;
    // The planting waits may already have used up a second, so 89 is accepted as well as 90.
    ASSERT_GE(start, 89);
    std::vector<std::string> seen;
    while (p->ttodat == "caypt") {
        int r = p->timeClock;
        // The limits are thirds of the 90 seconds: at 60 the first picture still shows and at 59
        // the second, at 30 still the second and at 29 the third.
        const std::string& want = r >= 60 ? c.gd1 : r >= 30 ? c.gd2 : c.gd3;
        ASSERT_EQ(p->picture(), want) << "R = " << r;
        h.tick(1.0f);
        // Stops the loop if the crop never ripens.
        ASSERT_LT(h.engine().time(), 200);
    }
    EXPECT_EQ(p->ttodat, "thuhoach");
    EXPECT_EQ(p->timeClock, 0);
    EXPECT_EQ(p->picture(), c.gd4);
}

// Nothing that pauses a plot's behaviours for a while holds back its crop: it ripens when its time is up.
TEST_F(PlotTest, aPlotPausedForAWhileStillRipensOnTime) {
    struct Case {
        const char* pause;
        bool hide, stopCoroutines;
    };
    for (const Case c : {Case{"hidden and shown again", true, false},
                         Case{"its coroutines stopped", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.pause);
        record(0).timept = 30;
        OdatControll* p = plot(0);
        // The same plot serves all three cases, so the ripe crop left by the case before is
        // cleared first.
        if (p->ttodat != "null") p->destroyCaytrong();
        plantByTapping(p, 0);
        ASSERT_EQ(p->ttodat, "caypt");
        h.tick(5.0f);
        if (c.stopCoroutines) p->stopAllCoroutines();
        if (c.hide) p->gameObject()->setActive(false);
        h.tick(10.0f);
        if (c.hide) p->gameObject()->setActive(true);
        h.tick(1.1f);
        EXPECT_EQ(p->ttodat, "caypt");
        // About 16 of the 30 seconds have passed, 10 of them during the pause. Had the pause held
        // the crop back, some 24 would be left, far outside the tolerance.
        EXPECT_NEAR(p->timeClock, 14, 2);
        h.tick(15.0f);
        EXPECT_EQ(p->ttodat, "thuhoach");
        EXPECT_EQ(p->timeClock, 0);
        EXPECT_EQ(p->picture(), record(0).caytrong.gd4);
    }
}

TEST_F(PlotTest, growthGoesOnWhileTheGameIsClosed) {
    // The remaining times expected below are worked out from these 600 seconds.
    ASSERT_EQ(record(2).timept, 600);  // carrot
    plantByTapping(plot(1), 2);
    ASSERT_EQ(plot(1)->ttodat, "caypt");
    h.restart();
    ASSERT_NE(plot(1), nullptr);
    EXPECT_EQ(plot(1)->ttodat, "caypt");
    EXPECT_NEAR(plot(1)->timeClock, 600, 3);

    // 400 of 600 seconds gone leaves about 200. The further 300 below make 700 in total, past the
    // growing time, so the crop loads ripe.
    h.engine().clock().advance(400);
    h.restart();
    EXPECT_EQ(plot(1)->ttodat, "caypt");
    EXPECT_NEAR(plot(1)->timeClock, 200, 4);

    h.engine().clock().advance(300);
    h.restart();
    EXPECT_EQ(plot(1)->ttodat, "thuhoach");
    EXPECT_EQ(plot(1)->picture(), record(2).caytrong.gd4);
}

TEST_F(PlotTest, anEmptyPlotIgnoresWhatItsStoredCropAndStampSay) {
    // The first key says whether the plot holds a crop. At 0 it overrides the crop id and start
    // stamp left beside it.
    h.store().setInt("odatOdat dat4", 0);
    h.store().setInt("odatOdat dat4cay", 3);
    h.store().setInt("timestartCayOdat dat4", 5);
    h.restart();
    EXPECT_EQ(plot(4)->ttodat, "null");
    EXPECT_EQ(plot(4)->picture(), "");
}

TEST_F(PlotTest, storedIdsOutsideTheCatalogueLeaveThePlotEmptyAndPlantable) {
    const int bad[] = {-1, 1000000, 18 /* flour: no crop */};
    int n = 0;
    for (int id : bad) {
        h.store().setInt("odatOdat dat" + std::to_string(n), 1);
        h.store().setInt("odatOdat dat" + std::to_string(n) + "cay", id);
        // A start stamp of 0 would load a valid crop as ripe, so an empty plot here means that the
        // id was refused.
        h.store().setInt("timestartCayOdat dat" + std::to_string(n), 0);
        ++n;
    }
    h.restart();
    h.tick(2);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(plot(i)->ttodat, "null") << bad[i];
        EXPECT_EQ(plot(i)->picture(), "");
    }
    // Plot 0 held the stored id -1. Planting must replace it with the new crop's id, 0.
    plantByTapping(plot(0), 0);
    EXPECT_EQ(plot(0)->ttodat, "caypt");
    EXPECT_EQ(h.storedInt("odatOdat dat0cay"), 0);
}

TEST_F(PlotTest, notEnoughGoldLeavesThePlotEmptyAndStoresNothing) {
    h.store().setInt("coin", 0);
    plantByTapping(plot(2), 0);
    EXPECT_EQ(plot(2)->ttodat, "null");
    // The key must be absent altogether, not merely 0: a refused planting writes nothing.
    EXPECT_FALSE(h.store().hasKey("odatOdat dat2"));
    EXPECT_GE(h.textsReading("Not enough gold"), 1);
}

TEST_F(PlotTest, tappingAGrowingPlotOpensTheTimeLeftPopupAndARipeOneTheSickle) {
    record(0).timept = 100;
    plantByTapping(plot(0), 0);
    h.tap(plot(0)->gameObject());
    h.tick(0.1f);
    ASSERT_TRUE(h.hub().dialogTime);
    EXPECT_EQ(h.hub().dialogTime->name(), "canvasTime");

    // Moves the start of growth so far back that the crop is ripe when the restart loads it. Both
    // popups use the same hub slot, so the name tells them apart.
    h.store().setInt("timestartCayOdat dat0", 0);
    h.restart();
    ASSERT_EQ(plot(0)->ttodat, "thuhoach");
    h.tap(plot(0)->gameObject());
    h.tick(0.1f);
    ASSERT_TRUE(h.hub().dialogTime);
    EXPECT_EQ(h.hub().dialogTime->name(), "objLuoiliem");
}

}  // namespace
}  // namespace lm
