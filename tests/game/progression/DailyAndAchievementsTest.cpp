/*
 * Drives the daily gift dialog and the achievement list through a whole running farm, with
 * simulated time and taps, and checks both the objects on screen and the stored keys. The daily
 * tests set the clock to a date, start or restart the farm and claim by tapping; the store
 * outlives a restart, so what one start records decides what the next one offers. The achievement
 * tests swap in a small table once the farm runs, reload the list and tap its entries.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Until.h"
#include "game/field/FieldHarness.h"
#include "game/progression/DialogDaily.h"
#include "game/progression/DialogNhachinh.h"

namespace lm {
namespace {

using test::FieldHarness;

// Starts of the farm past the tutorial on given local dates; the store carries over between them.
struct DailyFarm {
    FieldHarness h;
    // False until the first startOn; it separates the seeding, which must happen once, from later
    // restarts, which must keep what earlier dates stored.
    bool started = false;

    // A start of the game on this local date; returns whether the daily dialog came up.
    bool startOn(const std::string& iso) {
        // Set before anything else, since clearThisMonth builds its key from the clock and the
        // farm has to start on this date.
        h.engine().clock().setIso(iso);
        if (!started) {
            h.confirmedTutorial(5, 0, 100);
            // A fresh row, as the first-run grant leaves it.
            for (const char* k : {"daygame12026", "daygame62026", "ngaydanhan1"}) h.store().setInt(k, 0);
            // Index of the slot to offer next, back at the first one.
            h.store().setInt("daythuongngay", 0);
            // The two daygame keys above cover January and June 2026 only; the month being started
            // needs its own cleared as well.
            clearThisMonth();
            h.start();
            started = true;
        } else {
            h.restart();
        }
        // The dialog is looked for only after 1.3 simulated seconds, so that it has had time to
        // come up.
        h.tick(1.3f);
        return daily()->activeSelf();
    }
    // Month and year are joined without padding, so March 2026 gives daygame32026. The key holds
    // the day of the last claim in that month, and 0 is no day of any month.
    void clearThisMonth() {
        lark::LocalDateTime t = h.engine().clock().now();
        h.store().setInt("daygame" + std::to_string(t.month) + std::to_string(t.year), 0);
    }
    lark::GameObject* daily() { return h.hub().dialogDaily.get(); }
    // The slot the next claim takes, 0 to 6. Claims move it on, passing days do not.
    int next() { return h.prefs().getDayNextThuongngay(); }
    // Taps whichever slot the store says is next, so the dialog must be up. The wait lets the
    // claim finish and the dialog close before a test looks at the result.
    void claim() {
        h.tap("btnDaily" + std::to_string(next()));
        h.tick(0.7f);
    }
};

// The farm starts with 100 coins, so the balance after the claim is 100 plus rewardDay[0]. The
// claim also closes the dialog, moves the row to slot 1 and records day 10 under the key of March
// 2026.
TEST(Daily, theFirstDayOffersSlotZeroOnlyAndPaysItsCoins) {
    DailyFarm f;
    ASSERT_TRUE(f.startOn("2026-03-10T09:00:00"));
    auto* d = f.daily()->getComponent<DialogDaily>();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(d->arBtnDaily[i]->interactable, i == 0) << i;
    f.claim();
    EXPECT_EQ(f.h.prefs().getCoin(), 100 + d->rewardDay[0]);
    EXPECT_FALSE(f.daily()->activeSelf());
    EXPECT_EQ(f.next(), 1);
    EXPECT_EQ(f.h.storedInt("daygame32026"), 10);
}

// Today's slot reads "Claim" and pulses; the others neither, in both languages, as the row moves on.
TEST(Daily, todaysSlotShowsItIsTheOneToTap) {
    for (const char* lang : {"en", "vi"}) {
        DailyFarm f;
        f.h.engine().clock().setLanguageOverride(lang);
        const std::string claim = std::string(lang) == "en" ? "Claim" : "Nhận";
        // The tap at the end of each round moves the row on, so the marked slot is 0 on the first
        // date and 1 on the second.
        for (const char* day : {"2026-03-10T09:00:00", "2026-03-11T09:00:00"}) {
            ASSERT_TRUE(f.startOn(day)) << lang << " " << day;
            int today = f.next();
            for (int i = 0; i < 7; ++i) {
                lark::GameObject* slot = f.h.find("btnDaily" + std::to_string(i));
                ASSERT_NE(slot, nullptr);
                int says = 0;
                for (lark::Text* t : slot->getComponentsInChildren<lark::Text>())
                    says += t->text == claim ? 1 : 0;
                EXPECT_EQ(says, i == today ? 1 : 0) << lang << " " << day << " slot " << i;
                // Both start beyond the scales expected, so the first sample replaces them. Twelve
                // samples a tenth of a second apart watch 1.2 seconds; a spread above 0.02 counts
                // as pulsing.
                float smallest = 10, largest = 0;
                for (int k = 0; k < 12; ++k) {
                    f.h.tick(0.1f);
                    float scale = slot->transform().localScale().x;
                    smallest = std::min(smallest, scale);
                    largest = std::max(largest, scale);
                }
                EXPECT_EQ(largest - smallest > 0.02f, i == today)
                    << lang << " " << day << " slot " << i << " scale " << smallest << ".." << largest;
            }
            // The badge itself takes the tap too.
            int before = f.next();
            lark::GameObject* slot = f.h.find("btnDaily" + std::to_string(today));
            ASSERT_NE(slot, nullptr);
            f.h.tap(slot->find("claim"));
            f.h.tick(0.7f);
            EXPECT_EQ(f.next(), before + 1) << lang << " " << day << ": tapping Claim claimed nothing";
        }
    }
}

TEST(Daily, aClaimIsOfferedOncePerCalendarDay) {
    DailyFarm f;
    struct Case {
        const char* first;
        const char* later;
        bool offered;
    };
    // Same day, later in the month, over a month's end and over a year's end. Only the first is
    // refused. The 31 recorded in March stands under March's key, so it does not hold back 1
    // April.
    const Case cases[] = {{"2026-03-10T09:00:00", "2026-03-10T20:00:00", false},
                          {"2026-03-10T09:00:00", "2026-03-25T09:00:00", true},
                          {"2026-03-31T09:00:00", "2026-04-01T09:00:00", true},
                          {"2026-12-31T23:00:00", "2027-01-01T01:00:00", true}};
    for (const Case& c : cases) {
        // A farm for each case, so that no claim carries over into the next one.
        DailyFarm t;
        t.startOn(c.first);
        t.claim();
        EXPECT_EQ(t.startOn(c.later), c.offered) << c.first << " then " << c.later;
        if (c.offered) {
            EXPECT_EQ(t.next(), 1);
        }
    }
}

// The first of a month is the exception to one claim a date: after slot 0 is taken at 08:00 the
// 18:00 start still offers slot 1, and only the 20:00 start offers nothing.
TEST(Daily, onTheFirstOfAMonthAnOpenSecondSlotReopensTheDay) {
    DailyFarm f;
    ASSERT_TRUE(f.startOn("2026-05-01T08:00:00"));
    f.claim();  // slot 0 taken on the 1st, slot 1 still open
    EXPECT_TRUE(f.startOn("2026-05-01T18:00:00"));
    f.claim();  // slot 1 taken
    EXPECT_FALSE(f.startOn("2026-05-01T20:00:00"));
}

// Seven claims from 1 to 7 March take slots 0 to 6. The last one puts the next slot back to 0 and
// clears the taken flags, so 8 March offers slot 0 again.
TEST(Daily, theSeventhSlotStartsTheRowAgain) {
    DailyFarm f;
    f.startOn("2026-03-01T09:00:00");
    const char* days[] = {"2026-03-02", "2026-03-03", "2026-03-04", "2026-03-05", "2026-03-06", "2026-03-07"};
    f.claim();
    for (const char* d : days) {
        ASSERT_TRUE(f.startOn(std::string(d) + "T09:00:00")) << d;
        f.claim();
    }
    EXPECT_EQ(f.next(), 0);
    for (int slot = 0; slot < 7; ++slot) EXPECT_FALSE(f.h.prefs().checkDayDaNhan(slot)) << slot;
    EXPECT_TRUE(f.startOn("2026-03-08T09:00:00"));
}

TEST(Daily, aSecondClaimOfTheSameSlotPaysNothing) {
    DailyFarm f;
    ASSERT_TRUE(f.startOn("2026-03-10T09:00:00"));
    auto* d = f.daily()->getComponent<DialogDaily>();
    // Calling the handler directly goes past the closed dialog and the button's state, so the
    // claim itself has to refuse the repeat. The balance is read between the two calls; any later
    // difference would be a second payment.
    d->btnDailyClick(0);
    int coins = f.h.prefs().getCoin();
    d->btnDailyClick(0);
    f.h.tick(0.1f);
    EXPECT_EQ(f.h.prefs().getCoin(), coins);
    EXPECT_EQ(f.next(), 1);
    EXPECT_FALSE(f.h.prefs().checkDayDaNhan(1));
}

TEST(DailyDuringTheTutorial, neitherTheDialogNorTheConfirmationHappen) {
    FieldHarness h;
    h.start();
    // Well past the 1.3 seconds after which the other tests expect the dialog.
    h.tick(4);
    EXPECT_FALSE(h.hub().dialogDaily->activeSelf());
    EXPECT_EQ(h.store().getInt("TutCompletd"), 0);
}

// The achievement list on the main house, with a table of two achievements of the test's own.
class Achievements : public ::testing::Test {
protected:
    FieldHarness h;
    // The list is handed a pointer to this vector, so it must stay in place while the farm runs.
    // An achievement's id is its index here.
    std::vector<Thanhtich> table;

    void SetUp() override {
        h.engine().clock().setLanguageOverride("en");
        Thanhtich a;
        a.nameE = "Mixed crops";
        a.nameV = "Ruộng hỗn hợp";
        a.exp = 20;
        a.diamod = 3;
        // Pairs of item id and quantity: 10 of item 4 and 5 of item 7, together the 15 in "13/15".
        a.itemOrders = {{4, 10}, {7, 5}};
        Thanhtich b;
        b.nameE = "Wheat";
        b.nameV = "Lúa mì";
        b.exp = 5;
        b.diamod = 1;
        b.itemOrders = {{0, 2}};
        table = {a, b};
        h.prepare(10, 100);
    }
    // The table goes in once the farm runs, and the reload rebuilds the entries from it. Tallies
    // stored before this call show up in them.
    void start() {
        h.start();
        list().dataThanhtich = &table;
        list().loadItemthanhtich();
        h.tick(0.1f);
    }
    DialogNhachinh& list() { return *DialogNhachinh::instance; }
    // Counts positions in the list, not achievement ids: once achievement 0 is claimed, entry(0)
    // is Wheat.
    lark::GameObject* entry(int i) { return list().entries()[i].get(); }
    // Children used here: 0 is the name, 2 the count, 5 the bar with its fill image inside, 6 the
    // claim marker.
    std::string entryText(int i, int child) { return h.textOf(entry(i)->child(child)); }
    // The camera goes to the house first, and gets 0.6 seconds to arrive, so that the tap lands on
    // it.
    void openList() {
        h.hub()._camView(h.find("nhachinh")->transform().position());
        h.tick(0.6f);
        h.tap("nhachinh");
        h.tick(0.1f);
    }
};

// The 12 of item 4 count as 10 and the 3 of item 7 as 3, which makes 13 of 15: a surplus of one
// item cannot stand in for another.
TEST_F(Achievements, progressCountsEachLineUpToItsQuantity) {
    h.store().setInt("vpthanhtich4", 12);
    h.store().setInt("vpthanhtich7", 3);
    start();
    ASSERT_EQ(list().entries().size(), 2u);
    EXPECT_EQ(entryText(0, 0), "Mixed crops");
    EXPECT_EQ(entryText(0, 2), "13/15");
    EXPECT_FALSE(entry(0)->child(6)->activeSelf());
    EXPECT_NEAR(entry(0)->child(5)->child(0)->getComponent<lark::Image>()->fillAmount, 13.0f / 15, 1e-5);
    // Using the items lowers nothing.
    h.prefs().removeVpKho(4, 1);
    // Without a reload the old text would still be there and prove nothing.
    list().loadItemthanhtich();
    EXPECT_EQ(entryText(0, 2), "13/15");
}

TEST_F(Achievements, aCompleteOneIsClaimedOnceAndLeavesTheList) {
    h.store().setInt("vpthanhtich0", 2);
    start();
    EXPECT_TRUE(entry(1)->child(6)->activeSelf());
    EXPECT_TRUE(list().btnShowThanhtich->activeSelf());
    openList();
    ASSERT_TRUE(list().dialogThanhtich->activeSelf());
    int diamonds = h.prefs().getDiamod(), exp = h.prefs().getExp();
    // Two taps without a wait between them; the reward must come once, 1 diamond and 5 experience.
    h.tap(entry(1));
    h.tap(entry(1));
    h.tick(0.5f);
    EXPECT_EQ(h.prefs().getDiamod(), diamonds + 1);
    EXPECT_EQ(h.prefs().getExp(), exp + 5);
    EXPECT_EQ(h.prefs().getThanhtich(1), 1);
    ASSERT_EQ(list().entries().size(), 1u);
    EXPECT_EQ(entryText(0, 0), "Mixed crops");
    EXPECT_FALSE(list().btnShowThanhtich->activeSelf());
    EXPECT_GE(h.textsReading("Received: 5 exp and 1 diamod"), 1);
}

// The claim marker of a complete entry leaves its count readable beside the bar.
TEST_F(Achievements, theClaimMarkerCoversNeitherTheCountNorTheBar) {
    h.store().setInt("vpthanhtich0", 2);
    start();
    openList();
    ASSERT_TRUE(entry(1)->child(6)->activeSelf());
    // True when one rectangle ends where the other begins, or before, on either axis; touching
    // edges count as apart.
    auto apart = [](const lark::Rect& a, const lark::Rect& b) {
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    };
    lark::Rect marker = lark::RectTransform::of(*entry(1)->child(6)).screenRect();
    for (int part : {2, 5})
        EXPECT_TRUE(apart(marker, lark::RectTransform::of(*entry(1)->child(part)).screenRect())) << part;
}

TEST_F(Achievements, anIncompleteOneSaysWhatIsMissing) {
    start();
    openList();
    h.tap(entry(0));
    h.tick(0.1f);
    EXPECT_GE(h.textsReading("Please complete the request"), 1);
    EXPECT_EQ(h.prefs().getThanhtich(0), 0);
}

TEST_F(Achievements, claimingTheLastStartsANewCycleThatReappearsAfterTheNextGain) {
    // With achievement 0 already claimed, Wheat is the last one open, so its claim clears the
    // flags and the tallies, the 9 of item 4 included.
    h.store().setInt("thanhtich0", 1);
    h.store().setInt("vpthanhtich0", 2);
    h.store().setInt("vpthanhtich4", 9);
    start();
    ASSERT_EQ(list().entries().size(), 1u);
    openList();
    h.tap(entry(0));
    h.tick(0.5f);
    EXPECT_TRUE(list().entries().empty());
    EXPECT_EQ(h.prefs().getThanhtich(0), 0);
    EXPECT_EQ(h.prefs().getVpThanhtich(4), 0);
    h.prefs().addKho(0, 1);
    // The list follows the stock change about five seconds later. Until then it stays empty,
    // although both achievements are open again.
    h.tick(5.5f);
    ASSERT_EQ(list().entries().size(), 2u);
    EXPECT_EQ(entryText(0, 2), "0/15");
    EXPECT_EQ(entryText(1, 2), "1/2");
}

TEST_F(Achievements, aNewCycleZeroesEveryTallyTheCataloguesLastItemIncluded) {
    int last = 0;
    h.store().setInt("thanhtich0", 1);
    h.store().setInt("vpthanhtich0", 2);
    start();
    last = h.hub().catalogueSize() - 1;
    // Item 1 is in neither achievement, so a reset that went through the table's items alone would
    // leave its 7 behind.
    for (int item : {1, last / 2, last}) h.store().setInt("vpthanhtich" + std::to_string(item), 7);
    openList();
    h.tap(entry(0));
    h.tick(0.5f);
    ASSERT_TRUE(list().entries().empty());
    for (int item = 0; item <= last; ++item) EXPECT_EQ(h.prefs().getVpThanhtich(item), 0) << item;
    for (int id = 0; id < 2; ++id) EXPECT_EQ(h.prefs().getThanhtich(id), 0) << id;
}

TEST_F(Achievements, aLongPressOrATapDuringTheTutorialOpensNothing) {
    start();
    h.hub()._camView(h.find("nhachinh")->transform().position());
    h.tick(0.6f);
    lark::Vec2 at = h.at(h.find("nhachinh"));
    // Held for 0.3 seconds, the press is no longer a tap.
    h.press(at);
    h.tick(0.3f);
    h.release();
    h.tick(0.1f);
    EXPECT_FALSE(list().dialogThanhtich->activeSelf());
    // Puts the farm back into the tutorial, where the short tap that otherwise opens the list must
    // do nothing.
    h.store().setInt("huongdan", 0);
    h.tap("nhachinh");
    h.tick(0.1f);
    EXPECT_FALSE(list().dialogThanhtich->activeSelf());
}

}  // namespace
}  // namespace lm
