// Timers that must go on whatever is hidden, and gifts recorded with their next stamp, played as a player.
#include <gtest/gtest.h>

#include "game/building/BuildingHarness.h"
#include "game/livestock/ChuongController.h"
#include "game/livestock/LivestockHarness.h"
#include "game/livestock/MouseDownConvat.h"
#include "game/livestock/PetsControll.h"
#include "game/surroundings/GiengController.h"

namespace lm::test {
namespace {

TEST(MovedPen, ItsAnimalsGoOnProducingWithoutARestart) {
    BuildingHarness h;
    h.startAt(30, 20000, 100);
    const lark::Vec2 spot{4.4f, 0.0f};
    lark::GameObject* cows = h.place(0, "4.chuongbo", spot);
    ASSERT_NE(cows, nullptr);
    auto* pen = cows->getComponent<ChuongController>();
    MouseDownConvat* cow = pen->convat[0].get();
    h.prefs().addKho(cow->idthucan, 5);
    h.prefs().setTimeStartConvat(pen->idChuong, 0, Until::timeNow() - (cow->timept - 60));
    h.prefs().setChoan(pen->idChuong, 0, 1);
    cow->convatPt();
    h.tick(0.1f);
    ASSERT_EQ(cow->trangthai, "phattrien");
    int product = h.stock(cow->idSP);

    h.enterMove(cows);
    h.dragTo(cows, h.cellPos(h.cellAt(spot + lark::Vec2{0, 2.7f})));
    h.confirm();
    ASSERT_TRUE(cow->gameObject()->activeInHierarchy());
    h.engine().clock().advance(90);
    h.tick(1.5f);
    EXPECT_EQ(cow->trangthai, "thuhoach");
    ASSERT_TRUE(cow->objhothuhoach->activeSelf());
    h.tap(cow->gameObject());
    h.tick(1.2f);
    EXPECT_EQ(h.stock(cow->idSP), product + 1);
    // Hungry again a second later, as before any move.
    EXPECT_EQ(cow->trangthai, "null");
}

// Hidden mid-wait, as placement hides a pen's animals while it moves: the short waits still end.
TEST(MovedPen, HiddenAnimalsStillTurnHungryAndSayNotEnoughFoodAgain) {
    LivestockHarness h;
    h.prepare(10, 5000);
    h.start();
    h.fed(45, 0, -1);
    ChuongController* pen = h.pen("2.chuonglon", 45);
    MouseDownConvat* pig = pen->convat[0].get();
    ASSERT_EQ(pig->trangthai, "thuhoach");
    h.tap(h.at(pig));
    h.tick(0.2f);
    pen->setActiveConvat(false);
    h.tick(2.0f);
    pen->setActiveConvat(true);
    h.frame();
    EXPECT_EQ(pig->trangthai, "null");

    // No feed: the message over a hungry pig, hidden during its 1.5 s, and again the next time.
    h.prefs().removeVpKho(pig->idthucan, 999);
    MouseDownConvat* hungry = pen->convat[1].get();
    ASSERT_EQ(hungry->trangthai, "null");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        h.tap(h.at(pen->gameObject()) + lark::Vec2{-0.9f, 0.5f});
        h.tick(0.1f);
        lark::GameObject* popup = h.hub().dialogTime.get();
        ASSERT_NE(popup, nullptr);
        h.drag({h.worldAt(popup->find("btnTui")), h.at(hungry)}, 1.0f);
        h.frame();
        EXPECT_EQ(h.textsReading("Not enough food"), 1);
        pen->setActiveConvat(false);
        h.tick(3.0f);
        pen->setActiveConvat(true);
        h.frame();
    }
}

class GiftTest : public ::testing::Test {
protected:
    LivestockHarness h;
    void SetUp() override {
        h.prepare(10, 500);
        h.store().setInt("timestartKhicau", Until::timeNow());
    }
};

// A quit right after the gift: the next start finds the new cycle, not the gift again.
TEST_F(GiftTest, AWellCollectedJustBeforeAQuitGivesNothingMoreAfterTheRestart) {
    h.start();
    GiengController* g = h.well(61);
    ASSERT_EQ(g->trangthai, "thuhoach");
    int can = h.hub().idBinhtuoinuoc;
    int before = h.stock(can);
    h.tap(g->objchothuhoach->child(0));
    h.frame();
    EXPECT_EQ(h.stock(can), before + 2);
    h.restart();
    g = h.well(61);
    EXPECT_EQ(g->trangthai, "phattrien");
    EXPECT_EQ(g->objchothuhoach.get(), nullptr);
    EXPECT_NEAR(g->timeClock, g->cycleTime(), 2);
}

TEST_F(GiftTest, APetCollectedJustBeforeAQuitGivesNothingMoreAfterTheRestart) {
    h.store().setInt("pets", 1);
    h.store().setInt("petsmap", 2);
    h.store().setInt("timestartpets2", 0);
    h.start();
    auto* pet = h.findBehaviour<PetsControll>();
    ASSERT_NE(pet, nullptr);
    ASSERT_EQ(pet->trangthai, "thuhoach");
    int pills = h.stock(h.hub().idSpeedTime);
    h.tap(pet->gameObject());
    h.frame();
    EXPECT_EQ(h.stock(h.hub().idSpeedTime), pills + 5);
    h.restart();
    pet = h.findBehaviour<PetsControll>();
    ASSERT_NE(pet, nullptr);
    h.frame();
    EXPECT_EQ(pet->trangthai, "phattrien");
    EXPECT_NEAR(pet->timeClock, pet->timept, 2);
}

// The well's clock across the stamp's 32-bit end, and the years a player's clock may jump to.
TEST_F(GiftTest, AWellAcrossTheClocksEdges) {
    struct Case {
        const char* setUp;
        const char* reopen;
        const char* want;
    };
    const Case cases[] = {{"2088-01-19T03:10:00Z", "2088-01-19T03:20:00Z", "thuhoach"},
                          {"2026-06-01T09:00:00Z", "2090-06-01T09:00:00Z", "thuhoach"},
                          {"2026-06-01T09:00:00Z", "1951-06-01T09:00:00Z", "thuhoach"},
                          {"2088-01-19T03:20:00Z", "2088-01-19T03:30:00Z", "phattrien"}};
    h.start();
    for (const Case& c : cases) {
        ASSERT_TRUE(h.engine().clock().setIso(c.setUp));
        h.restart();
        GiengController* g = h.well(62, {4.6f, 0.9f}, true);
        ASSERT_EQ(g->trangthai, "phattrien") << c.setUp;
        ASSERT_TRUE(h.engine().clock().setIso(c.reopen));
        h.restart();
        g = h.well(62);
        EXPECT_EQ(g->trangthai, c.want) << c.setUp << " → " << c.reopen;
        if (std::string(c.want) == "phattrien") {
            EXPECT_NEAR(g->timeClock, g->cycleTime() - 600, 2);
        }
    }
}

// An animal fed and a pet's cycle started just before the stamp's 32-bit end, looked at ten minutes later.
TEST_F(GiftTest, AnAnimalAndAPetStartedJustBeforeTheStampsEndAreReadyAfterIt) {
    ASSERT_TRUE(h.engine().clock().setIso("2088-01-19T03:10:00Z"));
    h.store().setInt("pets", 1);
    h.store().setInt("petsmap", 0);
    h.store().setInt("timestartpets0", Until::timeNow());
    h.start();
    h.fed(46, 0, 0);
    ASSERT_TRUE(h.engine().clock().setIso("2088-01-19T03:20:00Z"));
    h.restart();
    ChuongController* pen = h.pen("2.chuonglon", 46);
    h.frame();
    EXPECT_EQ(pen->convat[0]->trangthai, "thuhoach");
    auto* pet = h.findBehaviour<PetsControll>();
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->trangthai, "thuhoach");
}

}  // namespace
}  // namespace lm::test
