// The rules of pens, wells and the balloon without the scene: a store, a clock and the rules types.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "game/livestock/ChuongRules.h"
#include "game/save/PlayerPrefsController.h"
#include "game/surroundings/GiengRules.h"
#include "game/surroundings/KhicauSchedule.h"

namespace lm {
namespace {

class RulesTest : public ::testing::Test {
protected:
    // The engine must stay declared above the clock, because members are initialised in
    // declaration order and the clock reference is taken from it.
    lark::Engine engine;
    PlayerPrefsController store;
    lark::Clock& clock = engine.clock();
    void SetUp() override {
        // A fresh in-memory store and a fixed time let the tests compare exact seconds, where the
        // scene tests need tolerances.
        engine.setStore(std::make_unique<lark::MemoryStore>());
        ASSERT_TRUE(clock.setIso("2026-06-01T09:00:00Z"));
    }
};

TEST_F(RulesTest, AnAnimalIsHungryThenProducesThenWaitsWithItsProduct) {
    ChuongRules pen(store, clock);
    const int cell = 40, timept = 1800;
    EXPECT_EQ(pen.trangthai(cell, 0, timept), Trangthai::null);
    pen.choAn(cell, 0);
    EXPECT_EQ(store.getChoan(cell, 0), 1);
    EXPECT_EQ(pen.trangthai(cell, 0, timept), Trangthai::phattrien);
    clock.advance(1000);
    // 1800 - 1000 = 800 s left; the halving below acts on what is left, not on the full 1800, and
    // gives 400.
    EXPECT_EQ(pen.countdown(cell, 0, timept).timeLeft(Countdown::stampAt(clock)), 800);
    pen.speedTime(cell, 0, timept);
    EXPECT_EQ(pen.countdown(cell, 0, timept).timeLeft(Countdown::stampAt(clock)), 400);
    clock.advance(400);
    EXPECT_EQ(pen.trangthai(cell, 0, timept), Trangthai::thuhoach);
    pen.thuhoach(cell, 0);
    EXPECT_EQ(pen.trangthai(cell, 0, timept), Trangthai::null);
    // The cleared stamp alone does not tell hungry from ready, since a product finished early has
    // stamp 0 too. The fed flag decides between them.
    EXPECT_EQ(store.getTimeStartConvat(cell, 0), 0);
}

TEST_F(RulesTest, AMovedPenTakesEveryAnimalsTimeToItsNewCell) {
    ChuongRules pen(store, clock);
    pen.choAn(40, 1);
    clock.advance(300);
    // Arguments run old cell, new cell, animal. The old cell must read as hungry afterwards, or a
    // pen placed there later would inherit this animal.
    pen.changeConvat(40, 52, 1);
    EXPECT_EQ(pen.trangthai(40, 1, 1800), Trangthai::null);
    // The 300 s spent in the old cell still count: 1800 - 300 = 1500.
    EXPECT_EQ(pen.countdown(52, 1, 1800).timeLeft(Countdown::stampAt(clock)), 1500);
    pen.finishNow(52, 1);
    EXPECT_EQ(pen.trangthai(52, 1, 1800), Trangthai::thuhoach);
}

TEST_F(RulesTest, AWellStartsItsCycleWithEachGiftAndMovesWithItsCell) {
    GiengRules well(store, clock);
    well.startCycle(60);
    EXPECT_EQ(well.trangthai(60, 1200), Trangthai::phattrien);
    clock.advance(1200);
    EXPECT_EQ(well.trangthai(60, 1200), Trangthai::thuhoach);
    // Taking the gift is the same call as the first set-up: it stamps the current time and the
    // full 1200 s run again.
    well.startCycle(60);
    clock.advance(200);
    well.changePosition(60, 61);
    EXPECT_EQ(store.getTimeStarGieng(60), 0);
    // 200 s passed before the move, so 1000 remain in cell 61; the speed-up then halves that to
    // 500.
    EXPECT_EQ(well.countdown(61, 1200).timeLeft(Countdown::stampAt(clock)), 1000);
    well.speedTime(61, 1200);
    EXPECT_EQ(well.countdown(61, 1200).timeLeft(Countdown::stampAt(clock)), 500);
    well.finishNow(61);
    EXPECT_EQ(well.trangthai(61, 1200), Trangthai::thuhoach);
}

// Set up at 03:10 on the stamp's last day and reopened at 03:20: no overflow, the well is ready.
TEST_F(RulesTest, AWellSetUpJustBeforeTheStampsEndIsReadyAfterIt) {
    GiengRules well(store, clock);
    ASSERT_TRUE(clock.setIso("2088-01-19T03:10:00Z"));
    well.startCycle(60);
    ASSERT_TRUE(clock.setIso("2088-01-19T03:20:00Z"));
    // Only 600 of the 1200 s have passed, yet a stamp from before the end counts as finished once
    // the clock is beyond it. A cycle started after the end runs normally, with 600 s left after
    // 600.
    EXPECT_EQ(well.trangthai(60, 1200), Trangthai::thuhoach);
    well.startCycle(60);
    clock.advance(600);
    EXPECT_EQ(well.countdown(60, 1200).timeLeft(Countdown::stampAt(clock)), 600);
}

TEST_F(RulesTest, TheNextBalloonWaitsForItsDelayAndForTheLastOneToLeave) {
    KhicauSchedule balloons(store, clock);
    balloons.sinhKhicau();
    // Launching a balloon starts the delay, so the next one is not due at once, even with none in
    // the air.
    EXPECT_FALSE(balloons.due(7200, false));
    clock.advance(7200);
    EXPECT_TRUE(balloons.due(7200, false));
    // Collected late, the balloon still flying off holds the next one back until it has gone.
    EXPECT_FALSE(balloons.due(7200, true));
    // The flag is read from the store and is independent of the delay: the balloon above is due
    // while the flag is still unset.
    EXPECT_FALSE(balloons.chonhan());
    store.setChonhanKC(1);
    EXPECT_TRUE(balloons.chonhan());
}

}  // namespace
}  // namespace lm
