/*
 * Checks the time format, the speed-up price and the pill cut as plain functions, then the same
 * rules through the popup of a growing crop. The popup tests share one route: SetUp plants the
 * crop, remaining rewrites its stored start and reloads the farm, openPopup taps the plot, and
 * press taps a button in the popup held by the hub. Calls to remaining come before openPopup,
 * since the reload replaces the scene. Outcomes are read from the plot, the popup texts and the
 * store, often again after a restart.
 */
#include "game/field/DonghoGame.h"

#include <gtest/gtest.h>

#include <string>

#include "game/content/NongSan.h"
#include "game/field/FieldHarness.h"
#include "game/field/SpeedUpTarget.h"

namespace lm {
namespace {

using test::FieldHarness;

// Once a larger unit appears the smaller ones stay, even at zero: 3600 gives 1h0m0s. Hours are not
// folded into days: 90061 = 25 × 3600 + 60 + 1 reads 25h1m1s.
TEST(DonghoGameFormat, remainingTimesUseTheUnitLetters) {
    const struct {
        long long seconds;
        const char* text;
    } cases[] = {{0, "0s"},        {59, "59s"},      {60, "1m0s"},     {65, "1m5s"},
                 {3599, "59m59s"}, {3600, "1h0m0s"}, {3725, "1h2m5s"}, {90061, "25h1m1s"}};
    for (const auto& c : cases) EXPECT_EQ(DonghoGame::formatTime(c.seconds), c.text) << c.seconds;
}

// Above 70 % of the time left the full base is due, above 50 % it is 0.7 of it, above 30 % half,
// and from there down 0.3. A boundary belongs to the cheaper step: 701 of 1000 costs 10, 700 costs
// 7. A base of 2 at 100 left gives 0.6, which becomes 1, as does a base of 0.
TEST(SpeedUpPrice, fallsInStepsAsTheWaitRunsDownAndNeverBelowOne) {
    const struct {
        int total, remaining, base, price;
    } cases[] = {{1000, 800, 10, 10}, {1000, 701, 10, 10}, {1000, 700, 10, 7}, {1000, 501, 10, 7},
                 {1000, 500, 10, 5},  {1000, 400, 10, 5},  {1000, 301, 10, 5}, {1000, 300, 10, 3},
                 {1000, 0, 10, 3},    {1000, 100, 2, 1},   {1000, 900, 0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(SpeedUpTarget::kcptFor(c.total, c.remaining, c.base), c.price)
            << c.remaining << " of " << c.total << " at " << c.base;
}

// Halves round down (61 gives 30, 1001 gives 500). The cut may exceed the time left, as 25 gives
// 30, so whoever applies it has to stop at zero.
TEST(SpeedUpPill, takesHalfTheRemainingTimeButAtLeastThirtySeconds) {
    const struct {
        int remaining, cut;
    } cases[] = {{40, 30}, {25, 30}, {60, 30}, {61, 30}, {62, 31}, {1000, 500}, {1001, 500}};
    for (const auto& c : cases) EXPECT_EQ(SpeedUpTarget::pillCut(c.remaining), c.cut) << c.remaining;
}

// A soybean (1200 s, base price 2) growing on plot 0 with the time-left popup open over it.
class TimePopupTest : public ::testing::Test {
protected:
    FieldHarness h;

    void SetUp() override {
        h.prepare(10, 100);
        // Written before the scene starts; at the full price of 2 a purchase leaves 18.
        h.store().setInt("Diamod", 20);
        h.start();
        h.sweepSeed(plot(), 3, {plot()});
        ASSERT_EQ(plot()->ttodat, "caypt");
    }
    // Looked up on each call, because a restart loads new plots and a kept pointer would go stale.
    OdatControll* plot() { return h.plot("Odat dat", 0); }
    int idSpeedTime() { return h.hub().idSpeedTime; }
    lark::GameObject* popupPart(const std::string& path) {
        lark::GameObject* popup = h.hub().dialogTime.get();
        return popup ? popup->find(path) : nullptr;
    }
    void openPopup() {
        h.tapPlot(plot());
        ASSERT_TRUE(h.hub().dialogTime);
        ASSERT_EQ(h.hub().dialogTime->name(), "canvasTime");
    }
    void press(const std::string& button) {
        lark::GameObject* b = popupPart("panel/" + button);
        ASSERT_NE(b, nullptr) << button;
        h.tap(b);
        h.tick(0.05f);
    }
    // Moves the crop's stored start so that r seconds remain once the reloaded farm has run its first second.
    void remaining(int r) {
        // The extra 1 pays for the second that passes during the restart's 1.3 s. For r = 1000 the
        // start lies 199 s back, so 1001 s remain on loading and 1000 when the test goes on.
        h.store().setInt("timestartCayOdat dat0", Until::timeNow() - (1200 - r - 1));
        h.restart();
    }
};

TEST_F(TimePopupTest, showsTheCropTheTimeLeftThePriceAndThePills) {
    h.prefs().addKho(idSpeedTime(), 4);
    remaining(59);
    openPopup();
    EXPECT_EQ(h.textOf(popupPart("panel/title")), "Soybean");
    EXPECT_EQ(h.textOf(popupPart("panel/bar/txtTime")), "59s");
    EXPECT_EQ(h.textOf(popupPart("panel/btnBuy/txtKcpt")), "1");  // 2 × 0.3 is raised to 1
    EXPECT_EQ(h.textOf(popupPart("panel/btnSpeedTime/txtSpeedTime")), "4");
    h.tick(1.0f);
    EXPECT_EQ(h.textOf(popupPart("panel/bar/txtTime")), "58s");
    // It closes itself after 3 s.
    h.tick(2.1f);
    EXPECT_EQ(h.count("canvasTime"), 0);
}

TEST_F(TimePopupTest, showsLongTimesWithMinutesAndHours) {
    remaining(600);
    openPopup();
    EXPECT_EQ(h.textOf(popupPart("panel/bar/txtTime")), "10m0s");
    EXPECT_EQ(h.textOf(popupPart("panel/btnBuy/txtKcpt")), "1");  // half the time left: 2 × 0.5
}

TEST_F(TimePopupTest, buyingForDiamondsRipensNowAndStoresStampZero) {
    remaining(1000);
    openPopup();
    press("btnBuy");
    EXPECT_EQ(plot()->ttodat, "thuhoach");
    // 1000 of 1200 s is over 70 %, so the price is the full 2. The restart below shows that stamp
    // 0 alone is enough for the plot to load as ripe.
    EXPECT_EQ(h.storedInt("timestartCayOdat dat0"), 0);
    EXPECT_EQ(h.prefs().getDiamod(), 18);
    h.restart();
    EXPECT_EQ(plot()->ttodat, "thuhoach");
}

TEST_F(TimePopupTest, buyingWithoutEnoughDiamondsChangesNothing) {
    // One diamond short of the price of 2.
    h.store().setInt("Diamod", 1);
    remaining(1000);
    openPopup();
    // Read after remaining, which writes this stamp itself.
    int stamp = h.storedInt("timestartCayOdat dat0");
    press("btnBuy");
    EXPECT_EQ(plot()->ttodat, "caypt");
    EXPECT_EQ(h.storedInt("timestartCayOdat dat0"), stamp);
    EXPECT_EQ(h.prefs().getDiamod(), 1);
    EXPECT_EQ(h.textsReading("Not enough diamond"), 1);
}

TEST_F(TimePopupTest, aPillHalvesTheWaitAndTheCountdownStillRunsOneSecondPerSecond) {
    h.prefs().addKho(idSpeedTime(), 2);
    remaining(1000);
    openPopup();
    press("btnSpeedTime");
    EXPECT_EQ(h.stock(idSpeedTime()), 1);
    int afterPill = plot()->timeClock;
    EXPECT_NEAR(afterPill, 500, 1);
    h.tick(20.0f);
    // One countdown: twenty seconds take twenty seconds off, not forty.
    EXPECT_NEAR(plot()->timeClock, afterPill - 20, 1);
    // The cut is in the store: a restart keeps it.
    h.restart();
    // The reload takes another second or so, hence the wider tolerance.
    EXPECT_NEAR(plot()->timeClock, afterPill - 20, 2);
}

TEST_F(TimePopupTest, twoPillsInARowStillLeaveOneCountdown) {
    h.prefs().addKho(idSpeedTime(), 2);
    remaining(1000);
    openPopup();
    press("btnSpeedTime");
    // The popup is opened anew for the second pill; the wait goes 1000, 500, 250.
    openPopup();
    press("btnSpeedTime");
    int afterPills = plot()->timeClock;
    EXPECT_NEAR(afterPills, 250, 2);
    h.tick(10.0f);
    EXPECT_NEAR(plot()->timeClock, afterPills - 10, 1);
}

TEST_F(TimePopupTest, aPillOnTheLastSecondsTakesAtLeastThirtyAndRipensAtOnce) {
    h.prefs().addKho(idSpeedTime(), 2);
    remaining(40);
    openPopup();
    press("btnSpeedTime");
    // Half of 40 is 20, so the minimum of 30 applies and 10 s are left. The second pill takes 30
    // from those 10 and must end at exactly 0, not below.
    EXPECT_NEAR(plot()->timeClock, 10, 1);
    EXPECT_EQ(plot()->ttodat, "caypt");
    openPopup();
    press("btnSpeedTime");
    EXPECT_EQ(plot()->timeClock, 0);
    EXPECT_EQ(plot()->ttodat, "thuhoach");
    h.restart();
    EXPECT_EQ(plot()->ttodat, "thuhoach");
}

// A laptop that sleeps ten minutes: the wall clock jumps while the farm runs, and both the plot and the popup
// show it within a second.
TEST_F(TimePopupTest, aWallClockJumpWhileRunningIsSeenWithinASecond) {
    remaining(1000);
    openPopup();
    int before = plot()->timeClock;
    // Moves only the wall clock; the tick after it lets one more second run, which makes 601.
    h.engine().clock().advance(600);
    h.tick(1.05f);
    EXPECT_NEAR(plot()->timeClock, before - 601, 2);
    EXPECT_EQ(plot()->ttodat, "caypt");
    std::string shown = h.textOf(popupPart("panel/bar/txtTime"));
    // Either of two neighbouring seconds is accepted, as the jump and the tick need not line up
    // with a whole second.
    EXPECT_TRUE(shown == DonghoGame::formatTime(before - 601) ||
                shown == DonghoGame::formatTime(before - 602))
        << shown;
    // Past the end: ripe within a second, without a restart.
    h.engine().clock().advance(3600);
    // Some 400 s were left, so the jump overshoots by far and the time must stop at 0.
    h.tick(1.05f);
    EXPECT_EQ(plot()->timeClock, 0);
    EXPECT_EQ(plot()->ttodat, "thuhoach");
}

TEST_F(TimePopupTest, withoutPillsThePopupSaysSoAndStaysOpen) {
    remaining(1000);
    openPopup();
    press("btnSpeedTime");
    EXPECT_EQ(h.textsReading("Not enough growth pills"), 1);
    EXPECT_EQ(h.count("canvasTime"), 1);
    // A refused pill must leave the wait alone; the tolerance covers the seconds spent on opening
    // and tapping.
    EXPECT_NEAR(plot()->timeClock, 1000, 2);
}

}  // namespace
}  // namespace lm
