/*
 * Checks the rules of the daily gift and the achievements directly on DailyCalendar and
 * AchievementCounters, without starting a farm. Both keep their state in a store under numbered
 * keys, so the tests write tallies into an in-memory store, call a rule and read the keys back. A
 * claim returns whether it was accepted, and a new achievement cycle is a separate call made after
 * it.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/store/MemoryStore.h"
#include "game/progression/AchievementCounters.h"
#include "game/progression/DailyCalendar.h"

namespace lm {
namespace {

lark::LocalDateTime on(int year, int month, int day) {
    return {year, month, day, 9, 0, 0};
}

// The calendar on a store of its own: no scene, no hub, the dates given as the clock would.
class CalendarRules : public ::testing::Test {
protected:
    // Members are built in this order: the store takes the log and the calendar takes the store,
    // so the three declarations must not be swapped.
    std::ostringstream log;
    lark::MemoryStore store{log};
    DailyCalendar calendar{store};

    // Claims whichever slot is next. Note the order day, month, year, the reverse of on().
    bool claimOn(const lark::LocalDateTime& d) {
        return calendar.claim(calendar.next(), d.day, d.month, d.year);
    }
};

TEST_F(CalendarRules, oneClaimPerCalendarDayWithMissedDaysNeitherLostNorCounted) {
    struct Case {
        lark::LocalDateTime claimed, later;
        bool offered;
    };
    // In the last case the 10 belongs to March 2026 and the later date to March 2027, so the 5th
    // is offered although it is below 10.
    const Case cases[] = {
        {on(2026, 3, 10), on(2026, 3, 10), false},  // the same day
        {on(2026, 3, 10), on(2026, 3, 25), true},   // later the same month
        {on(2026, 3, 31), on(2026, 4, 1), true},    // the 31st, then the 1st
        {on(2026, 3, 10), on(2027, 3, 5), true},    // an earlier day of a later year's month
    };
    for (const Case& c : cases) {
        std::ostringstream caseLog;
        lark::MemoryStore fresh{caseLog};
        DailyCalendar cal{fresh};
        ASSERT_TRUE(cal.offered(c.claimed));
        ASSERT_TRUE(cal.claim(0, c.claimed.day, c.claimed.month, c.claimed.year));
        EXPECT_EQ(cal.offered(c.later), c.offered) << c.later.month << "/" << c.later.day;
        EXPECT_EQ(cal.next(), 1) << "one slot, however many days passed";
    }
}

TEST_F(CalendarRules, onTheFirstOfAMonthAnOpenSecondSlotReopensTheDay) {
    // One date throughout: slot 0 is taken, the open slot 1 is both offered and accepted, and then
    // the day is closed.
    ASSERT_TRUE(claimOn(on(2026, 5, 1)));
    EXPECT_TRUE(calendar.offered(on(2026, 5, 1)));
    ASSERT_TRUE(claimOn(on(2026, 5, 1)));
    EXPECT_FALSE(calendar.offered(on(2026, 5, 1))) << "slot 1 is taken now";
}

TEST_F(CalendarRules, onlyTheNextSlotIsClaimedAndOnlyOnce) {
    // Slot 1 is refused while slot 0 is next, and the refusal leaves no flag behind, as the last
    // check shows.
    EXPECT_FALSE(calendar.claim(1, 3, 3, 2026));
    EXPECT_TRUE(calendar.claim(0, 3, 3, 2026));
    EXPECT_FALSE(calendar.claim(0, 3, 3, 2026));
    EXPECT_EQ(calendar.next(), 1);
    EXPECT_EQ(store.getInt("ngaydanhan1"), 0);
}

TEST_F(CalendarRules, theSeventhSlotStartsTheRowAgainAndClearsItsFlags) {
    // Slot 0 is claimed on 1 July and slot 6 on the 7th. The last claim clears the flags, but the
    // recorded day 7 stays.
    for (int slot = 0; slot < DailyCalendar::slots; ++slot)
        ASSERT_TRUE(calendar.claim(slot, slot + 1, 7, 2026));
    EXPECT_EQ(calendar.next(), 0);
    for (int slot = 0; slot < DailyCalendar::slots; ++slot)
        EXPECT_EQ(store.getInt("ngaydanhan" + std::to_string(slot)), 0) << slot;
    EXPECT_EQ(store.getInt("daygame72026"), 7);
}

TEST_F(CalendarRules, aNextSlotOutsideTheRowStartsItAgain) {
    // One value below the row, one just past its last slot 6 and one far beyond; each must read as
    // slot 0.
    for (int damaged : {-3, 7, 99}) {
        store.setInt("daythuongngay", damaged);
        EXPECT_EQ(calendar.next(), 0) << damaged;
    }
}

// The achievement counters on a store of their own and a two-entry table.
class AchievementRules : public ::testing::Test {
protected:
    std::ostringstream log;
    lark::MemoryStore store{log};
    std::vector<Thanhtich> table;
    // Item ids run from 0 to 39 here, far more than the items 0, 4 and 7 the table asks for.
    static constexpr int catalogueSize = 40;

    void SetUp() override {
        Thanhtich mixed;
        mixed.itemOrders = {{4, 10}, {7, 5}};
        Thanhtich wheat;
        wheat.itemOrders = {{0, 2}};
        table = {mixed, wheat};
    }
    AchievementCounters counters() { return AchievementCounters(store, table, catalogueSize); }
};

TEST_F(AchievementRules, eachLineCountsUpToItsOwnQuantity) {
    store.setInt("vpthanhtich4", 12);
    store.setInt("vpthanhtich7", 3);
    AchievementCounters c = counters();
    EXPECT_EQ(c.total(0), 15);
    EXPECT_EQ(c.progress(0), 13);
    EXPECT_FALSE(c.complete(0));
    EXPECT_FALSE(c.claim(0));
    // The counters built above see this later write, as they read the store at each question: 10
    // and 5 now complete the achievement.
    store.setInt("vpthanhtich7", 5);
    EXPECT_TRUE(c.complete(0));
}

TEST_F(AchievementRules, aClaimPaysOnceAndTheLastClaimStartsANewCycleOverTheWholeCatalogue) {
    store.setInt("vpthanhtich0", 2);
    AchievementCounters c = counters();
    EXPECT_TRUE(c.claim(1));
    EXPECT_FALSE(c.claim(1));
    EXPECT_FALSE(c.newCycleIfDone()) << "achievement 0 is still open";
    // Ten of each covers both lines, since item 7 needs only 5.
    for (int item : {4, 7}) store.setInt("vpthanhtich" + std::to_string(item), 10);
    // Item 39 belongs to no achievement, so it shows that the new cycle clears the catalogue and
    // not just the table's items.
    store.setInt("vpthanhtich" + std::to_string(catalogueSize - 1), 6);
    EXPECT_TRUE(c.claim(0));
    EXPECT_TRUE(c.newCycleIfDone());
    for (int item = 0; item < catalogueSize; ++item)
        EXPECT_EQ(store.getInt("vpthanhtich" + std::to_string(item)), 0) << item;
    EXPECT_FALSE(c.claimed(0));
    EXPECT_FALSE(c.claimed(1));
    EXPECT_EQ(c.progress(1), 0);
}

}  // namespace
}  // namespace lm
