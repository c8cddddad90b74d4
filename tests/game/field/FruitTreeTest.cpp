/*
 * Takes a fruit tree through its whole cycle: planted ("caypt"), ripe ("thuhoach"), harvested and
 * waiting for water ("tuoinuoc"), then either watered into a shorter regrowth or withered
 * ("cayheo") and dug out ("null"). The helpers build on each other's end state: plant needs an
 * empty plot, ripen and harvest a growing and a ripe tree, useWateringPopup a waiting one. Time
 * passes in two ways: tick runs the game, while advancing the clock and restarting stands for time
 * with the game closed. Plot state, picture and stored keys are checked together, since a restart
 * rebuilds the tree from the store.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/content/NongSan.h"
#include "game/field/FieldHarness.h"
#include "game/field/HatgiongForllow.h"
#include "game/field/OdatControll.h"

namespace lm {
namespace {

using test::FieldHarness;

// Serves as index into the crop data, number of the seed button and stock id alike.
constexpr int apple = 13;

// One opened fruit-tree plot (group "Odat dat 2", plot 0) in view.
class FruitTreeTest : public ::testing::Test {
protected:
    FieldHarness h;

    void SetUp() override {
        h.prepare(20, 1000);
        // Both counts must be stored before start, because the plots are set up while the scene
        // loads.
        h.store().setInt("Odat dat 2slodat", 1);
        h.store().setInt("Odat dat 2slodatkhoa", 1);
        h.start();
        ASSERT_NE(tree(), nullptr);
        look();
    }
    // Fetched afresh on each call, so it stays right after a restart has replaced the plots.
    OdatControll* tree() { return h.plot("Odat dat 2", 0); }
    // Returned by reference: assigning timept changes the growth time for plots in the running
    // scene.
    NongSan& record(int id) { return h.hub().dataNongSan.data[id]; }
    const Caytrong& pics() { return record(apple).caytrong; }
    int canId() { return h.hub().idBinhtuoinuoc; }
    // The suffix is the group name followed by the plot id, "Odat dat 2" + "0", and not a plot
    // numbered 20. So key("odat") is "odatOdat dat 20".
    std::string key(const char* prefix) { return std::string(prefix) + "Odat dat 20"; }

    // Taps and drags go through screen positions, so the tree has to be in view. The frame lets
    // the new camera position take effect.
    void look() {
        lark::Vec3 p = tree()->transform().position();
        h.hub().mainCam->transform().setPosition({p.x, p.y + 1.5f, -40});
        h.frame();
    }
    // Loading the scene again also brings a new camera, which must be moved back to the tree.
    void restart() {
        h.restart();
        look();
    }
    void plant() {
        h.tapPlot(tree());
        lark::GameObject* btn = h.find("seed" + std::to_string(apple));
        ASSERT_NE(btn, nullptr);
        lark::Vec2 from = h.worldAt(btn);
        // The first leg of 0.8 straight up pulls the seed out of the bar; the second carries it to
        // the tree.
        h.drag({from, from + lark::Vec2{0, 0.8f}, h.at(tree())}, 1.5f);
        h.tick(0.1f);
        ASSERT_EQ(tree()->ttodat, "caypt");
    }
    void ripen() {
        // A start stamp of 0 lies so far back that the reloaded tree is ripe at once.
        h.store().setInt(key("timestartCay"), 0);
        restart();
        ASSERT_EQ(tree()->ttodat, "thuhoach");
    }
    void harvest() {
        h.tapPlot(tree());
        ASSERT_TRUE(h.hub().dialogTime);
        ASSERT_EQ(h.hub().dialogTime->name(), "cvGiothuhoach");
        h.sweepPopupTool("btnTool", {tree()}, 1);
    }
    // A tree of this growth time planted, ripened at once and harvested: it waits for water.
    void harvestFirstFruit(int timept) {
        // The growth time has to be set before planting. The wrapped calls below are needed
        // because a failed ASSERT leaves only the helper it stands in, and this one would
        // otherwise go on with a tree in the wrong state.
        record(apple).timept = timept;
        ASSERT_NO_FATAL_FAILURE(plant());
        h.store().setInt(key("timestartCay"), 0);
        // Calling caypt makes the running plot take up the rewritten stamp without a restart.
        tree()->caypt(apple);
        h.tick(0.1f);
        ASSERT_NO_FATAL_FAILURE(harvest());
    }
    // Taps the tree waiting for water and drags the popup's button (can or shovel) over it.
    void useWateringPopup(const std::string& button) {
        h.tapPlot(tree());
        ASSERT_TRUE(h.hub().dialogTime);
        // The same popup holds both tools: btnTool is the can, btnXeng the shovel.
        ASSERT_EQ(h.hub().dialogTime->name(), "objTuoinuoc");
        h.sweepPopupTool(button, {tree()}, 1);
    }
};

TEST_F(FruitTreeTest, firstGrowthShowsFiveStagesThenFruit) {
    record(apple).timept = 100;
    plant();
    EXPECT_EQ(h.stock(apple), 0);
    // 100..80 gd1, 79..60 gd2, 59..40 gd3, 39..20 gd4, 19..1 gd5, 0 gd6.
    while (tree()->ttodat == "caypt") {
        int r = tree()->timeClock;
        const std::string& want = r >= 80   ? pics().gd1
                                  : r >= 60 ? pics().gd2
                                  : r >= 40 ? pics().gd3
                                  : r >= 20 ? pics().gd4
                                            : pics().gd5;
        ASSERT_EQ(tree()->picture(), want) << "R = " << r;
        h.tick(1.0f);
        // Ends the loop with a failure if the tree never ripens, instead of running forever.
        ASSERT_LT(h.engine().time(), 300);
    }
    EXPECT_EQ(tree()->ttodat, "thuhoach");
    EXPECT_EQ(tree()->picture(), pics().gd6);
}

TEST_F(FruitTreeTest, theBasketTakesTwoFruitsAndTheTreeWaitsForWater) {
    plant();
    ripen();
    // Read after ripen, so that only the harvest lies between the two readings.
    int exp = h.prefs().getExp();
    harvest();
    EXPECT_EQ(h.stock(apple), 2);
    EXPECT_EQ(h.prefs().getExp(), exp + 2);
    EXPECT_EQ(tree()->ttodat, "tuoinuoc");
    EXPECT_EQ(tree()->picture(), pics().gd4);
    EXPECT_EQ(h.storedInt(key("tuoinuoc")), 1);
    EXPECT_EQ(h.storedInt(key("caylllon")), 1);
    EXPECT_EQ(h.storedInt(key("timestartCay")), 0);
    // The start of the wait for water is stored, and withering is measured from it. The odat key
    // stays 1 because the tree still occupies its plot.
    EXPECT_NEAR(h.storedInt(key("timecayllheo")), Until::timeNow(), 2);
    EXPECT_EQ(h.storedInt(key("odat")), 1);
    // The water bubble comes back 5 s after the harvest hid it.
    EXPECT_FALSE(tree()->tuoinuoc);
    h.tick(5.1f);
    EXPECT_TRUE(tree()->tuoinuoc);
}

TEST_F(FruitTreeTest, wateringStartsTheRegrowthOneThirdGrown) {
    // 99 divides evenly by three: the regrowth starts 33 s in and has 66 s to go.
    record(apple).timept = 99;
    plant();
    // 200 s ago is more than the 99 s needed, so the tree turns ripe while keeping a stamp other
    // than 0.
    h.store().setInt(key("timestartCay"), Until::timeNow() - 200);
    tree()->caypt(apple);
    h.tick(0.1f);
    ASSERT_EQ(tree()->ttodat, "thuhoach");
    harvest();
    h.prefs().addKho(canId(), 1);
    useWateringPopup("btnTool");
    EXPECT_EQ(tree()->ttodat, "caypt");
    EXPECT_EQ(h.stock(canId()), 0);
    EXPECT_EQ(h.storedInt(key("tuoinuoc")), 0);
    // Watering stores a start 33 s in the past rather than a shorter growth time, so a reload can
    // work out the remaining time as for a first growth.
    EXPECT_NEAR(h.storedInt(key("timestartCay")), Until::timeNow() - 33, 2);
    EXPECT_NEAR(tree()->timeClock, 66, 2);
    // Regrowth: gd4 while at least half remains, gd5 below, fruit at 0.
    while (tree()->ttodat == "caypt") {
        int r = tree()->timeClock;
        // Half of 99 is 49.5, so in whole seconds 50 still shows gd4 and 49 shows gd5.
        ASSERT_EQ(tree()->picture(), r >= 50 ? pics().gd4 : pics().gd5) << "R = " << r;
        h.tick(1.0f);
        ASSERT_LT(h.engine().time(), 300);
    }
    EXPECT_EQ(tree()->picture(), pics().gd6);
}

TEST_F(FruitTreeTest, withoutACanTheTreeKeepsWaitingAndTheCanAnswersOnlyEveryTwoSeconds) {
    plant();
    ripen();
    harvest();
    ASSERT_EQ(h.stock(canId()), 0);
    h.tapPlot(tree());
    EXPECT_EQ(h.textOf(h.hub().dialogTime->find("panel/count")), "0");
    lark::GameObject* btn = h.hub().dialogTime->find("panel/btnTool");
    lark::Vec2 from = h.worldAt(btn);
    h.press(from);
    // Moves in 20 small steps along a straight line and does not release, so the can stays over
    // the tree.
    for (int i = 1; i <= 20; ++i) h.move(from + (h.at(tree()) - from) * (i / 20.0f));
    // Held over the tree for 3 s: contacts every physics step, but one answer per two seconds.
    std::set<int> messages;
    // A message stays up for many frames; collecting object ids in a set counts it once. Two
    // answers fit into the time, one on contact and one two seconds later.
    for (int i = 0; i < 180; ++i) {
        h.frame();
        h.scene().forEach([&](lark::GameObject& g) {
            if (auto* t = g.getComponent<lark::Text>(); t && t->text == "Not enough water to water plants")
                messages.insert(g.id());
        });
    }
    EXPECT_EQ(messages.size(), 2u);
    h.release();
    h.tick(0.1f);
    EXPECT_EQ(tree()->ttodat, "tuoinuoc");
    EXPECT_TRUE(tree()->tuoinuoc);
}

TEST_F(FruitTreeTest, aTreeNotWateredWithersAfterHalfItsGrowthTime) {
    ASSERT_NO_FATAL_FAILURE(harvestFirstFruit(100));
    // Half of 100 s is 50 s: at 48 s the tree must still wait, and at 51 s it must have withered.
    h.tick(48);
    EXPECT_EQ(tree()->ttodat, "tuoinuoc");
    h.tick(3);
    EXPECT_EQ(tree()->ttodat, "cayheo");
    EXPECT_EQ(tree()->picture(), pics().gd7);
    EXPECT_EQ(h.storedInt(key("cayheo")), 1);
    ASSERT_TRUE(tree()->tuoinuoc);
    // The field that held the water bubble now holds the shovel sign.
    EXPECT_EQ(tree()->tuoinuoc->name(), "objXeng");
}

TEST_F(FruitTreeTest, itWithersOnTimeThoughHiddenForAWhileAndItsCoroutinesStopped) {
    ASSERT_NO_FATAL_FAILURE(harvestFirstFruit(100));
    lark::GameObject* shown = tree()->gameObject();
    // With its coroutines stopped and the object hidden, nothing on the plot counts these 30 s.
    // The total is still 30 + 18 = 48 s before the limit and 51 s after it, so the wait has to be
    // taken from the clock.
    tree()->stopAllCoroutines();
    shown->setActive(false);
    h.tick(30);
    shown->setActive(true);
    ASSERT_NE(tree(), nullptr);
    h.tick(18);
    EXPECT_EQ(tree()->ttodat, "tuoinuoc");
    h.tick(3);
    EXPECT_EQ(tree()->ttodat, "cayheo");
    EXPECT_EQ(tree()->picture(), pics().gd7);
    EXPECT_EQ(h.storedInt(key("cayheo")), 1);
}

TEST_F(FruitTreeTest, itWithersWhileTheGameIsClosedToo) {
    plant();
    ripen();
    harvest();
    // Ten seconds short of the limit, which leaves room for the time the restart takes; the next
    // 20 s go past it.
    h.engine().clock().advance(record(apple).timept / 2 - 10);
    restart();
    EXPECT_EQ(tree()->ttodat, "tuoinuoc");
    h.engine().clock().advance(20);
    restart();
    EXPECT_EQ(tree()->ttodat, "cayheo");
    EXPECT_EQ(tree()->picture(), pics().gd7);
}

TEST_F(FruitTreeTest, itWithersWithinASecondOfAWallClockJumpWhileRunning) {
    plant();
    ripen();
    harvest();
    h.tick(1.0f);
    ASSERT_EQ(tree()->ttodat, "tuoinuoc");
    // A full growth time is twice the allowed wait.
    h.engine().clock().advance(record(apple).timept);
    h.tick(1.05f);
    EXPECT_EQ(tree()->ttodat, "cayheo");
    EXPECT_EQ(tree()->picture(), pics().gd7);
}

TEST_F(FruitTreeTest, aWitheredTreeIgnoresTheCanAndDigsOutOnATap) {
    plant();
    ripen();
    harvest();
    h.engine().clock().advance(record(apple).timept);
    restart();
    ASSERT_EQ(tree()->ttodat, "cayheo");
    // With a can in stock, an unchanged tree cannot be put down to a lack of water, and the stock
    // of 1 at the end shows that none was used.
    h.prefs().addKho(canId(), 1);
    // A can from another tree's popup would still meet this one; nothing happens.
    h.hub().objOdatclick = tree();
    // Opened through the hub because a tap on a withered tree digs it out instead of showing this
    // popup.
    h.hub()._sinhCanvasTuoinuoc(tree()->gameObject());
    h.sweepPopupTool("btnTool", {tree()}, 1);
    EXPECT_EQ(tree()->ttodat, "cayheo");
    EXPECT_EQ(h.stock(canId()), 1);

    h.tapPlot(tree());
    // Digging takes time; the plot is checked only after 2.1 s.
    h.tick(2.1f);
    EXPECT_EQ(tree()->ttodat, "null");
    EXPECT_EQ(tree()->picture(), "");
    // storedInt gives -12345 for a key that is not there, so 0 means the key was really written
    // back.
    for (const char* k : {"odat", "tuoinuoc", "caylllon", "timecayllheo", "cayheo", "timestartCay"})
        EXPECT_EQ(h.storedInt(key(k)), 0) << k;
    // Planting once more shows that the emptied plot can be used again; plant itself asserts the
    // result.
    plant();
}

TEST_F(FruitTreeTest, theShovelOfTheWateringPopupDigsOutTheWaitingTree) {
    plant();
    ripen();
    harvest();
    useWateringPopup("btnXeng");
    h.tick(2.1f);
    EXPECT_EQ(tree()->ttodat, "null");
    EXPECT_EQ(h.storedInt(key("odat")), 0);
    EXPECT_EQ(h.storedInt(key("caylllon")), 0);
}

// Two tree plots: the shovel made by one tree's popup digs that tree only, whatever ripe tree it crosses.
TEST(FruitTreeShovel, digsOnlyTheTreeWhosePopupMadeIt) {
    // Stands outside the fixture, whose SetUp opens a single tree plot, while this test needs two.
    FieldHarness h;
    h.prepare(20, 1000);
    h.store().setInt("Odat dat 2slodat", 2);
    h.store().setInt("Odat dat 2slodatkhoa", 2);
    h.start();
    OdatControll* a = h.plot("Odat dat 2", 0);
    OdatControll* b = h.plot("Odat dat 2", 1);
    ASSERT_TRUE(a && b);
    // Fetches both plots again, as the pointers from before a restart are no longer valid, and
    // centres the view between them so that one drag can reach both.
    auto look = [&] {
        a = h.plot("Odat dat 2", 0);
        b = h.plot("Odat dat 2", 1);
        lark::Vec2 mid = (h.at(a) + h.at(b)) * 0.5f;
        h.hub().mainCam->transform().setPosition({mid.x, mid.y + 1.5f, -40});
        h.frame();
    };
    look();
    h.tapPlot(a);
    lark::GameObject* seed = h.find("seed" + std::to_string(apple));
    ASSERT_NE(seed, nullptr);
    lark::Vec2 from = h.worldAt(seed);
    // One seed dragged over both plots plants both.
    h.drag({from, from + lark::Vec2{0, 0.8f}, h.at(a), h.at(b)}, 2);
    h.tick(0.1f);
    ASSERT_EQ(a->ttodat, "caypt");
    ASSERT_EQ(b->ttodat, "caypt");
    // The endings 20 and 21 are group "Odat dat 2" with plot ids 0 and 1.
    h.store().setInt("timestartCayOdat dat 20", 0);
    h.store().setInt("timestartCayOdat dat 21", 0);
    h.restart();
    look();
    ASSERT_EQ(a->ttodat, "thuhoach");
    ASSERT_EQ(b->ttodat, "thuhoach");
    // Harvest A only: it waits for water, B stays ripe.
    h.tapPlot(a);
    ASSERT_TRUE(h.hub().dialogTime);
    h.sweepPopupTool("btnTool", {a}, 1);
    ASSERT_EQ(a->ttodat, "tuoinuoc");
    ASSERT_EQ(b->ttodat, "thuhoach");
    // A's shovel goes over B first, then A.
    h.tapPlot(a);
    ASSERT_TRUE(h.hub().dialogTime);
    ASSERT_EQ(h.hub().dialogTime->name(), "objTuoinuoc");
    h.sweepPopupTool("btnXeng", {b, a}, 2);
    h.tick(2.1f);
    EXPECT_EQ(b->ttodat, "thuhoach") << "the ripe tree crossed is not dug";
    // B must also stay planted in the store, or it would be gone after the next load.
    EXPECT_EQ(h.storedInt("odatOdat dat 21"), 1);
    EXPECT_EQ(a->ttodat, "null") << "the shovel's own tree is dug";
    EXPECT_EQ(h.storedInt("odatOdat dat 20"), 0);
}

}  // namespace
}  // namespace lm
