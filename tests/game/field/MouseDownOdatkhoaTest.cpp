/*
 * Drives the locked plots of a farm through the real interface: a tap on a plot, the price dialog,
 * its yes or close button, and the timed opening that follows. The fixture starts a farm with
 * chosen level and balances, finds the plots still waiting in a group, and wraps those taps
 * together with the waits they need. Checks then read the hub's dialog, the stored coins, gems and
 * plot counters, and the open plot found by group and id. Payment and the new plot come at the end
 * of the opening, so game time has to be ticked before either is checked.
 */
#include "game/field/MouseDownOdatkhoa.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "game/field/FieldHarness.h"

namespace lm {
namespace {

using test::FieldHarness;

class LockedPlotTest : public ::testing::Test {
protected:
    FieldHarness h;

    // Tests call this themselves because level and balances differ from one to the next. Gems are
    // written to the store between prepare and start, so the farm already starts with them.
    void start(int level, int coins, int gems) {
        h.prepare(level, coins);
        h.store().setInt("gem", gems);
        h.start();
    }
    // The locked plots of a group still waiting, in queue order.
    std::vector<MouseDownOdatkhoa*> queue(const std::string& group) {
        std::vector<MouseDownOdatkhoa*> out;
        // Skips empty entries and plots already being destroyed, so right after an opening the
        // front of the result is the next plot in line.
        for (auto& obj : *h.hub().getArOdatkhoa(group))
            if (obj && !obj->destroying()) out.push_back(obj->getComponent<MouseDownOdatkhoa>());
        return out;
    }
    // Centres the view slightly above the plot and runs a frame with the camera there, so that the
    // tap that follows is made with the plot in view.
    void lookAt(MouseDownOdatkhoa* k) {
        lark::Vec3 p = k->transform().position();
        h.hub().mainCam->transform().setPosition({p.x, p.y + 1.5f, -40});
        h.frame();
    }
    void tapLocked(MouseDownOdatkhoa* k) {
        lookAt(k);
        h.tap(k->gameObject());
        h.tick(0.1f);
    }
    bool dialogOpen() { return h.hub().dialog[4]->activeSelf(); }
    // Reads a price label by its position in the dialog's first child: 3 is the gold price, 4 the
    // gem price. Reordering those children breaks the price checks.
    std::string price(int child) { return h.textOf(h.hub().dialog[4]->child(0)->child(child)); }
    void yes() {
        h.tap(h.hub().dialog[4]->find("panel/btnYes"));
        h.tick(0.1f);
    }
    void no() {
        h.tap(h.hub().dialog[4]->find("panel/btnClose"));
        // The dialog needs this longer wait to close; the tests expect it inactive once this
        // returns.
        h.tick(0.6f);
    }
    // Taps the first locked plot of the group, confirms, and waits for the opening.
    void open(const std::string& group) {
        tapLocked(queue(group).front());
        // A failed assertion here leaves just this helper, and the calling test carries on.
        ASSERT_TRUE(dialogOpen());
        yes();
        h.tick(3.1f);
    }
};

TEST_F(LockedPlotTest, onlyTheFirstOfEachQueueShowsItsMarkerAndOpensTheDialog) {
    start(40, 1000, 100);
    for (const char* group : {"Odat dat", "Odat dat 1", "Odat dat 2"}) {
        auto q = queue(group);
        ASSERT_GE(q.size(), 2u) << group;
        EXPECT_TRUE(q[0]->markerShown()) << group;
        for (std::size_t i = 1; i < q.size(); ++i) EXPECT_FALSE(q[i]->markerShown()) << group << " " << i;
    }
    // The second plot is tapped first, while no dialog is open, so a dialog appearing here could
    // come from that tap alone.
    tapLocked(queue("Odat dat")[1]);
    EXPECT_FALSE(dialogOpen());
    tapLocked(queue("Odat dat")[0]);
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(price(3), "20");
    EXPECT_EQ(price(4), "1");
}

// The plot asks for level 2 and the farm is at level 1. The second tap comes about 0.1 s after the
// first and adds no message; the third comes after a further full second and does.
TEST_F(LockedPlotTest, aLevelTooLowSaysWhichLevelAtMostOncePerSecond) {
    start(1, 1000, 100);
    MouseDownOdatkhoa* first = queue("Odat dat").front();
    ASSERT_EQ(first->levelUnlock, 2);
    tapLocked(first);
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(h.textsReading("Unlock level 2"), 1);
    h.tap(first->gameObject());
    h.tick(0.1f);
    EXPECT_EQ(h.textsReading("Unlock level 2"), 1);
    h.tick(1.0f);
    h.tap(first->gameObject());
    h.tick(0.1f);
    EXPECT_EQ(h.textsReading("Unlock level 2"), 2);
}

TEST_F(LockedPlotTest, openingGivesTheNextIdAndThePriceRisesWithEachPlot) {
    start(40, 1000, 100);
    // The first group already owns plots 0 to 5, so its first opened plot gets id 6. The second
    // group owns none and starts at 0.
    const struct {
        const char* group;
        int firstId;
    } groups[] = {{"Odat dat", 6}, {"Odat dat 1", 0}};
    for (const auto& g : groups) {
        // Balances are read again per group because the first group's purchases carry over: 20 +
        // 40 + 60 gold and 1 + 2 + 3 gems take 1000 and 100 down to 880 and 94. The prices
        // themselves start again at 20 and 1 in the second group.
        int coins = h.prefs().getCoin(), gems = h.prefs().getGem();
        const char* prices[][2] = {{"20", "1"}, {"40", "2"}, {"60", "3"}};
        for (int k = 0; k < 3; ++k) {
            MouseDownOdatkhoa* next = queue(g.group).front();
            // The position is copied before the opening, since the locked plot leaves the queue
            // and the new plot must stand in the same place.
            lark::Vec3 where = next->transform().position();
            tapLocked(next);
            ASSERT_TRUE(dialogOpen());
            EXPECT_EQ(price(3), prices[k][0]) << g.group << " " << k;
            EXPECT_EQ(price(4), prices[k][1]) << g.group << " " << k;
            yes();
            EXPECT_EQ(h.prefs().getCoin(), coins) << "paid only when the opening ends";
            h.tick(3.1f);
            OdatControll* opened = h.plot(g.group, g.firstId + k);
            ASSERT_NE(opened, nullptr) << g.group << " " << k;
            EXPECT_EQ(opened->ttodat, "null");
            EXPECT_NEAR(opened->transform().position().x, where.x, 1e-4);
            coins -= 20 * (k + 1);
            gems -= k + 1;
            EXPECT_EQ(h.prefs().getCoin(), coins);
            EXPECT_EQ(h.prefs().getGem(), gems);
            EXPECT_TRUE(queue(g.group).front()->markerShown());
        }
        // Two counters are kept per group: plots opened, and plots owned including the starting
        // ones. For the first group that gives 3 and 9.
        EXPECT_EQ(h.prefs().getSlodatkhoa(g.group), 3);
        EXPECT_EQ(h.prefs().getSlodat(g.group), g.firstId + 3);
    }
}

TEST_F(LockedPlotTest, aRestartReplacesTheOpenedPlotsAgainWithTheSameIds) {
    start(40, 1000, 100);
    std::vector<lark::Vec3> places;
    for (auto* k : queue("Odat dat 1")) places.push_back(k->transform().position());
    open("Odat dat 1");
    open("Odat dat 1");
    // A crop in the other group shows that putting opened plots back after a restart does not
    // disturb ordinary ones.
    h.sweepSeed(h.plot("Odat dat", 0), 0, {h.plot("Odat dat", 0)});
    h.restart();
    for (int id : {0, 1}) {
        OdatControll* p = h.plot("Odat dat 1", id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_NEAR(p->transform().position().x, places[id].x, 1e-4);
        EXPECT_NEAR(p->transform().position().y, places[id].y, 1e-4);
    }
    EXPECT_EQ(h.plot("Odat dat 1", 2), nullptr);
    auto q = queue("Odat dat 1");
    ASSERT_EQ(q.size(), places.size() - 2);
    EXPECT_TRUE(q[0]->markerShown());
    EXPECT_NEAR(q[0]->transform().position().x, places[2].x, 1e-4);
    EXPECT_EQ(h.plot("Odat dat", 0)->ttodat, "caypt");
}

TEST_F(LockedPlotTest, shortOfGoldOrGemsNothingIsPaidAndTheDialogSaysWhy) {
    start(40, 0, 0);
    // 19 gold is one short of the first price of 20. With both balances at zero the gold message
    // is the one shown, so gold is checked before gems.
    const struct {
        int coins, gems;
        const char* message;
    } cases[] = {{19, 5, "Not enough gold"}, {500, 0, "Not enough gem"}, {0, 0, "Not enough gold"}};
    for (const auto& c : cases) {
        h.store().setInt("coin", c.coins);
        h.store().setInt("gem", c.gems);
        tapLocked(queue("Odat dat").front());
        // The dialog opens even when the player cannot pay; the balance is checked on yes.
        ASSERT_TRUE(dialogOpen());
        yes();
        EXPECT_EQ(h.textsReading(c.message), 1) << c.coins << " " << c.gems;
        h.tick(3.1f);
        EXPECT_EQ(h.plot("Odat dat", 6), nullptr);
        EXPECT_EQ(h.prefs().getCoin(), c.coins);
        EXPECT_EQ(h.prefs().getGem(), c.gems);
        no();
        h.tick(2.1f);
    }
}

TEST_F(LockedPlotTest, oneOpeningAtATimeAcrossAllGroups) {
    start(40, 1000, 100);
    tapLocked(queue("Odat dat").front());
    yes();
    // Long enough for the dialog to close but well inside the first opening, which is still
    // running when the second plot is confirmed.
    h.tick(0.6f);
    ASSERT_FALSE(dialogOpen());
    tapLocked(queue("Odat dat 1").front());
    ASSERT_TRUE(dialogOpen());
    yes();
    EXPECT_EQ(h.textsReading("Open the soil box, try again when it's finished"), 1);
    // With the waits before it this passes the end of the first opening, so plot 6 exists. The
    // refused one left no plot, no count and no charge: 1000 - 20 = 980.
    h.tick(2.5f);
    EXPECT_NE(h.plot("Odat dat", 6), nullptr);
    EXPECT_EQ(h.plot("Odat dat 1", 0), nullptr);
    EXPECT_EQ(h.prefs().getSlodatkhoa("Odat dat 1"), 0);
    EXPECT_EQ(h.prefs().getCoin(), 980);
}

TEST_F(LockedPlotTest, noClosesTheDialogAndTheLockedPlotAnswersAgain) {
    start(40, 1000, 100);
    MouseDownOdatkhoa* first = queue("Odat dat").front();
    tapLocked(first);
    ASSERT_TRUE(dialogOpen());
    // The plot's collider is off while its dialog is open. Closing must turn it back on, or the
    // second tap below would not reach the plot.
    EXPECT_FALSE(first->gameObject()->getComponent<lark::Collider2D>()->enabled());
    no();
    EXPECT_FALSE(dialogOpen());
    EXPECT_FALSE(Until::showPanel);
    tapLocked(first);
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(h.prefs().getCoin(), 1000);
}

}  // namespace
}  // namespace lm
