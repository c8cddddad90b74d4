// The one wall-clock countdown, without any scene: stamps from a clock, every difference in 64 bits.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/platform/Clock.h"
#include "game/core/Countdown.h"
#include "game/core/Until.h"

namespace lm {
namespace {

std::int64_t stampAt(const char* iso) {
    lark::Clock c;
    EXPECT_TRUE(c.setIso(iso)) << iso;
    return Countdown::stampAt(c);
}

// A 20-minute cycle started at one moment and read at another, as the store would hand the start back.
TEST(Countdown, timeLeftAcrossTheClocksAPlayerMayHave) {
    struct Case {
        const char* name;
        const char* started;
        const char* readAt;
        std::int64_t left;
        bool finished;
    };
    const Case cases[] = {
        {"justStarted", "2026-06-01T09:00:00Z", "2026-06-01T09:00:00Z", 1200, false},
        {"halfWay", "2026-06-01T09:00:00Z", "2026-06-01T09:10:00Z", 600, false},
        {"lastSecond", "2026-06-01T09:00:00Z", "2026-06-01T09:19:59Z", 1, false},
        {"over", "2026-06-01T09:00:00Z", "2026-06-01T09:20:00Z", 0, true},
        {"aYearLater", "2026-06-01T09:00:00Z", "2027-06-01T09:00:00Z", 0, true},
        // The clock turned back: a start later than now counts as finished.
        {"clockBack", "2026-06-01T09:00:00Z", "2026-06-01T08:00:00Z", 0, true},
        // Set up just before the stamp's 32-bit end and read after it: the start lies ahead.
        {"across2088", "2088-01-19T03:10:00Z", "2088-01-19T03:20:00Z", 0, true},
        {"after2088", "2088-01-19T03:20:00Z", "2088-01-19T03:30:00Z", 600, false},
        {"from2026To2090", "2026-06-01T09:00:00Z", "2090-06-01T09:00:00Z", 0, true},
        {"from2026To1951", "2026-06-01T09:00:00Z", "1951-06-01T09:00:00Z", 0, true},
    };
    for (const Case& c : cases) {
        // The start goes through the store's 32 bits, as every timer's does.
        Countdown cd(Countdown::stored(stampAt(c.started)), 1200);
        std::int64_t at = Countdown::stored(stampAt(c.readAt));
        EXPECT_EQ(cd.timeLeft(at), c.left) << c.name;
        EXPECT_EQ(cd.finished(at), c.finished) << c.name;
        EXPECT_EQ(cd.trangthai(at), c.finished ? Trangthai::thuhoach : Trangthai::phattrien) << c.name;
    }
}

TEST(Countdown, theStoredExtremesNeverOverflow) {
    const std::int64_t top = INT32_MAX, bottom = INT32_MIN;
    EXPECT_EQ(Countdown(bottom, 600).timeLeft(top), 0);
    EXPECT_EQ(Countdown(top, 600).timeLeft(bottom), 0);
    EXPECT_EQ(Countdown(top, INT32_MAX).timeLeft(top), INT32_MAX);
    EXPECT_EQ(Countdown::stored(top + 1), bottom);
    EXPECT_EQ(Countdown::stored(bottom - 1), top);
}

TEST(Countdown, finishingNowIsTheStoredStartZero) {
    Countdown c(stampAt("2026-06-01T09:00:00Z"), 3600);
    c.finishNow();
    EXPECT_EQ(c.start(), 0);
    EXPECT_TRUE(c.finished(stampAt("2026-06-01T09:00:01Z")));
}

TEST(Countdown, aPillTakesHalfWhatIsLeftAndAtLeastThirtySeconds) {
    const std::int64_t now = stampAt("2026-06-01T09:00:00Z");
    struct Case {
        std::int64_t left, after;
    };
    for (Case c : {Case{1000, 500}, Case{100, 50}, Case{59, 29}, Case{40, 10}, Case{20, 0}}) {
        Countdown cd(now - (1200 - c.left), 1200);
        ASSERT_EQ(cd.timeLeft(now), c.left);
        cd.pill(now);
        EXPECT_EQ(cd.timeLeft(now), c.after) << c.left;
        // The cut lives in the start, so a later reading keeps it.
        EXPECT_EQ(cd.timeLeft(now + 5), std::max<std::int64_t>(0, c.after - 5)) << c.left;
    }
}

TEST(Countdown, theDiamondPriceFollowsTheShareOfTimeLeft) {
    const std::int64_t now = stampAt("2026-06-01T09:00:00Z");
    struct Case {
        std::int64_t left;
        int price;
    };
    for (Case c : {Case{1000, 10}, Case{841, 10}, Case{840, 7}, Case{600, 5}, Case{360, 3}, Case{10, 3}}) {
        Countdown cd(now - (1200 - c.left), 1200);
        EXPECT_EQ(cd.kcpt(10, now), c.price) << c.left;
    }
    EXPECT_EQ(Countdown(now, 1200).kcpt(1, now + 1190), 1);
}

TEST(Countdown, statesAreTheGamesWordsAtTheStore) {
    for (Trangthai t : {Trangthai::null, Trangthai::phattrien, Trangthai::thuhoach})
        EXPECT_EQ(trangthaiOf(nameOf(t)), t);
    EXPECT_STREQ(nameOf(Trangthai::phattrien), "phattrien");
    EXPECT_EQ(trangthaiOf(""), Trangthai::null);
    EXPECT_EQ(trangthaiOf("Phattrien"), Trangthai::null);
}

TEST(Countdown, readsTheEnginesClock) {
    lark::Engine engine;
    ASSERT_TRUE(engine.clock().setIso("2026-06-01T09:00:00Z"));
    Countdown c(Countdown::now() - 100, 600);
    EXPECT_EQ(c.timeLeft(), 500);
    engine.clock().advance(500);
    EXPECT_TRUE(c.finished());
    EXPECT_EQ(Countdown::now(), Until::timeNow());
}

}  // namespace
}  // namespace lm
