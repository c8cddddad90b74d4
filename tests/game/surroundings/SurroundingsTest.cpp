/*
 * Plays the surroundings of the farm through taps, drags and restarts: land for sale, the debris
 * on it, the wells and the balloon. Each fixture prepares a save, starts the farm on it and then
 * looks at both the live objects and the stored keys. Keys that shape the start must be set before
 * it. A restart builds the scene anew, so pointers to objects have to be looked up again and the
 * camera placed again. Where chance decides, a test repeats the action and checks the spread of
 * the results.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/core/TouchCamera.h"
#include "game/livestock/LivestockHarness.h"
#include "game/surroundings/GiengController.h"
#include "game/surroundings/LockmapControll.h"
#include "game/surroundings/MouseDownLockmap.h"
#include "game/surroundings/MouseDownRac.h"
#include "game/surroundings/QuaKhiCau.h"

namespace lm::test {
namespace {

class MapTest : public ::testing::Test {
protected:
    LivestockHarness h;
    void startAt(int level, int coins, bool areaZeroOpen = false) {
        h.prepare(level, coins);
        h.store().setInt("gem", 30);
        h.store().setInt("Diamod", 5);
        // No balloon in the way.
        h.store().setInt("timestartKhicau", Until::timeNow());
        if (areaZeroOpen) h.store().setInt("lockmap0", 1);
        h.start();
        // The east areas: as far as the camera goes.
        h.hub().mainCam->transform().setPosition({7.1f, 2.5f, -40});
        h.frame();
    }
    // Returns null when no area has this id.
    MouseDownLockmap* area(int id) {
        for (auto* a : h.findAll<MouseDownLockmap>())
            if (a->idmap == id) return a;
        return nullptr;
    }
    // Debris names repeat from area to area, so the owning area is compared as well. A piece that
    // is being destroyed counts as gone.
    MouseDownRac* piece(int idmap, const std::string& name) {
        MouseDownLockmap* a = area(idmap);
        for (auto* r : h.findAll<MouseDownRac>())
            if (r->mouseDownLockmap.get() == a && r->gameObject()->name() == name &&
                !r->gameObject()->destroying())
                return r;
        return nullptr;
    }
    // Holds a debris tool of this index and sweeps it from `from` over the piece.
    void sweepTool(int idvp, lark::Vec2 from, MouseDownRac* over) {
        // The press comes first, since the tool is made under a finger that is already down and
        // follows it from there.
        h.press(from);
        h.frame();
        h.hub()._sinhVatpham(idvp, from.x, from.y, 0);
        lark::Vec2 to = h.at(over->gameObject());
        // Goes in 21 positions, from i = 0 at the start to i = 20 exactly on the piece, with a
        // frame after each, so the tool passes over the piece instead of jumping past it.
        for (int i = 0; i <= 20; ++i) {
            h.move(from + (to - from) * (static_cast<float>(i) / 20));
            h.frame();
        }
        // Holds the tool on the piece for a moment before the release, so that the touch is
        // noticed.
        h.tick(0.2f);
        h.release();
        h.tick(0.05f);
    }
    int stock(int id) { return h.stock(id); }
};

// At level 7 the area of level 8 only shows a text; at level 8 the same tap opens the offer, with
// 1200 coins and a gem price equal to the level.
TEST_F(MapTest, AnAreaOffersItselfFromItsLevelForItsCoinsAndItsLevelInGems) {
    startAt(7, 5000);
    MouseDownLockmap* a = area(1);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->level, 8);
    h.tap(h.at(a->gameObject()) + lark::Vec2{-2.5f, 1.0f});
    h.frame();
    EXPECT_EQ(h.textsReading("Unlock level 8"), 1);
    EXPECT_FALSE(LockmapControll::instance->dialogBuy->activeSelf());
    h.tick(1.2f);
    h.restart();
    // The level is changed in the store, so it takes another restart for the farm to read it.
    h.store().setInt("level", 8);
    h.restart();
    h.hub().mainCam->transform().setPosition({7.1f, 0, -40});
    h.frame();
    // The area is looked up again, because the pointer from before the restarts belongs to a scene
    // that is gone.
    h.tap(h.at(area(1)->gameObject()) + lark::Vec2{-2.5f, 1.0f});
    h.frame();
    LockmapControll& m = *LockmapControll::instance;
    EXPECT_TRUE(m.dialogBuy->activeSelf());
    EXPECT_EQ(m.txtCoin->text, "1200");
    EXPECT_EQ(m.txtGem->text, "8");
    EXPECT_TRUE(Until::showPanel);
}

TEST_F(MapTest, BuyingOpensTheAreaWithASawAndTwoDynamiteAndWakesItsDebris) {
    startAt(5, 1000);
    MouseDownRac* stone = piece(0, "sto-1");
    ASSERT_NE(stone, nullptr);
    // Before: the tap goes to the area, not the piece.
    h.tap(stone->gameObject());
    h.frame();
    EXPECT_EQ(h.hub().mouseDownRac.get(), nullptr);
    LockmapControll& m = *LockmapControll::instance;
    ASSERT_TRUE(m.dialogBuy->activeSelf());
    // Taken before the purchase, as the starting stock may already hold some of these tools.
    int saws = stock(h.hub().idCua), sticks = stock(h.hub().idThuocno);
    h.tap(m.dialogBuy->find("panel/btnYes"));
    h.tick(1.2f);
    EXPECT_EQ(h.prefs().getCoin(), 500);
    // Area 0 costs 500 coins and 5 gems, so 1000 coins become 500 and 30 gems become 25.
    EXPECT_EQ(h.prefs().getGem(), 25);
    EXPECT_EQ(h.storedInt("lockmap0"), 1);
    EXPECT_EQ(stock(h.hub().idCua), saws + 1);
    EXPECT_EQ(stock(h.hub().idThuocno), sticks + 2);
    h.hub().mainCam->transform().setPosition({7.1f, 2.5f, -40});
    h.tick(0.6f);
    // The same tap that reached the area before now selects the stone. No restart lies between, so
    // the pointer is still good.
    h.tap(stone->gameObject());
    h.frame();
    EXPECT_EQ(h.hub().mouseDownRac.get(), stone);
    ASSERT_NE(h.hub().dialogTime.get(), nullptr);
    EXPECT_EQ(h.hub().dialogTime->name(), "cvPhamap");
    // The popup for a stone counts dynamite, not saws.
    EXPECT_EQ(h.textOf(h.hub().dialogTime->find("btnTool/count")), std::to_string(stock(h.hub().idThuocno)));
}

TEST_F(MapTest, ATreesToolPopupSitsHalfAUnitHigherThanAStones) {
    startAt(5, 1000, true);
    h.tick(0.6f);
    // Measures the popup from the piece's own position, so the two results can be compared
    // although the pieces stand in different places.
    auto popupRise = [&](MouseDownRac* r) {
        h.tap(r->gameObject());
        h.frame();
        return h.hub().dialogTime->transform().position().y - r->gameObject()->transform().position().y;
    };
    float stone = popupRise(piece(0, "sto-1"));
    h.tick(0.3f);
    float tree = popupRise(piece(0, "Cay-1"));
    EXPECT_NEAR(tree - stone, 0.5f, 1e-4);
}

// Index 2 is the saw and 1 the dynamite. The saw on a stone uses nothing up but locks the piece,
// so even the right tool fails straight afterwards and works only once two seconds have passed.
TEST_F(MapTest, TheWrongToolLocksThePieceForTwoSeconds) {
    startAt(5, 1000, true);
    h.prefs().addKho(h.hub().idCua, 1);
    h.prefs().addKho(h.hub().idThuocno, 1);
    h.tick(0.6f);
    MouseDownRac* stone = piece(0, "sto-1");
    // Starts 1.6 units above the stone, so that the tool is not touching it when it appears.
    lark::Vec2 from = h.at(stone->gameObject()) + lark::Vec2{0, 1.6f};
    int saws = stock(h.hub().idCua), sticks = stock(h.hub().idThuocno);
    sweepTool(2, from, stone);
    EXPECT_EQ(stock(h.hub().idCua), saws);
    EXPECT_FALSE(stone->vacham);
    sweepTool(1, from, stone);
    EXPECT_EQ(stock(h.hub().idThuocno), sticks);
    // The key is xoarac, then the area, then the piece's index: 01 is piece 1 of area 0. This
    // number is what storedInt gives while the piece has not been recorded as cleared.
    EXPECT_EQ(h.storedInt("xoarac01"), -12345);
    h.tick(2.0f);
    sweepTool(1, from, stone);
    EXPECT_EQ(stock(h.hub().idThuocno), sticks - 1);
    EXPECT_EQ(h.storedInt("xoarac01"), 1);
}

TEST_F(MapTest, DynamiteClearsAStoneWithItsBlastAndOneExperiencePoint) {
    startAt(5, 1000, true);
    h.prefs().addKho(h.hub().idThuocno, 2);
    h.tick(0.6f);
    MouseDownRac* stone = piece(0, "sto-1");
    int sticks = stock(h.hub().idThuocno), exp = h.prefs().getExp();
    // Sound 20 must play for a stone and sound 18 must not. Both counters are read first, since
    // they may not start at zero.
    std::uint64_t blast = h.plays(20), rustle = h.plays(18);
    h.tap(stone->gameObject());
    h.frame();
    lark::GameObject* btn = h.hub().dialogTime->find("btnTool");
    h.drag({h.worldAt(btn), h.at(stone->gameObject())}, 0.8f);
    EXPECT_EQ(stock(h.hub().idThuocno), sticks - 1);
    // The blast is checked after one second, while its effect is still in the scene; the
    // experience and the removal are checked 0.8 seconds later.
    h.tick(1.0f);
    EXPECT_GT(h.plays(20), blast);
    EXPECT_EQ(h.plays(18), rustle);
    EXPECT_GE(h.count("eff4"), 1);
    h.tick(0.8f);
    EXPECT_EQ(h.prefs().getExp(), exp + 1);
    EXPECT_EQ(piece(0, "sto-1"), nullptr);
}

TEST_F(MapTest, WithoutTheToolOneDiamondClearsThePiece) {
    startAt(5, 1000, true);
    h.tick(0.6f);
    h.prefs().removeVpKho(h.hub().idCua, 99);
    MouseDownRac* tree = piece(0, "Cay-1");
    // Sweeping a tool that is not in stock clears nothing and opens the diamond dialog instead.
    sweepTool(2, h.at(tree->gameObject()) + lark::Vec2{0, 1.6f}, tree);
    lark::GameObject* dialog = h.hub().dialog[15].get();
    ASSERT_TRUE(dialog->activeSelf());
    int diamonds = h.prefs().getDiamod();
    h.tap(dialog->find("panel/btnYes"));
    h.tick(2.0f);
    EXPECT_EQ(h.prefs().getDiamod(), diamonds - 1);
    EXPECT_EQ(h.storedInt("xoarac00"), 1);
    EXPECT_EQ(piece(0, "Cay-1"), nullptr);
    EXPECT_FALSE(dialog->activeSelf());
}

TEST_F(MapTest, ClearedDebrisStaysGoneAfterARestartAndTheOthersKeepTheirIndexes) {
    // Pieces 1 and 3 of area 0 are marked as cleared before the farm is built, so they must be
    // missing from the start.
    h.store().setInt("xoarac01", 1);
    h.store().setInt("xoarac03", 1);
    startAt(5, 1000, true);
    EXPECT_EQ(piece(0, "sto-1"), nullptr);
    EXPECT_EQ(piece(0, "Cay-2"), nullptr);
    struct Kept {
        const char* name;
        int idrac;
    };
    // The indexes keep their gaps at 1 and 3. If the remaining pieces were renumbered, the stored
    // keys would point at other pieces and the wrong debris would vanish at the next start.
    for (Kept k : {Kept{"Cay-1", 0}, Kept{"nam-1", 2}, Kept{"co1-1", 4}, Kept{"co2-1", 7}}) {
        MouseDownRac* r = piece(0, k.name);
        ASSERT_NE(r, nullptr) << k.name;
        EXPECT_EQ(r->idrac, k.idrac) << k.name;
    }
}

TEST_F(MapTest, EveryPieceOfBoughtLandCanBePannedIntoViewAndTapped) {
    for (int id = 0; id < 10; ++id) h.store().setInt("lockmap" + std::to_string(id), 1);
    startAt(40, 1000);
    h.tick(0.6f);
    auto* cam = h.hub().mainCam->getComponent<lark::Camera>();
    // The enabled TouchCamera holds the camera within the pan limits. Without it the camera would
    // stay centred on each piece and the check on the view could not fail.
    ASSERT_TRUE(h.hub().mainCam->getComponent<TouchCamera>()->enabled());
    int pieces = 0;
    for (auto* r : h.findAll<MouseDownRac>()) {
        lark::Vec2 at = h.at(r->gameObject());
        // As far towards the piece as the player's pan may take the camera.
        h.hub().mainCam->transform().setPosition({at.x, at.y, -40});
        // The frame lets the limits pull the camera back before the piece's place on the screen is
        // worked out.
        h.frame();
        lark::Vec2 screen = cam->worldToScreen(at);
        EXPECT_TRUE(screen.x > 0 && screen.x < lark::Screen::width() && screen.y > 0 &&
                    screen.y < lark::Screen::height())
            << r->gameObject()->name() << " of area " << r->mouseDownLockmap->idmap << " stays out of view";
        h.tick(0.3f);
        h.tap(r->gameObject());
        h.frame();
        // A piece under the display's bars would give the tap to a button instead.
        EXPECT_EQ(h.hub().mouseDownRac.get(), r) << r->gameObject()->name();
        ++pieces;
    }
    // Guards against a loop that found few pieces or none and so checked nothing.
    EXPECT_GT(pieces, 60);
}

TEST(DebrisNames, TheNameTellsTheTool) {
    struct Case {
        const char* name;
        int idvp;
    };
    // The start of the name decides: sto gives 1, Cay gives 2, co1 and co2 give 3. The letters co
    // alone are not enough, as cox gives 0.
    for (Case c : {Case{"nam-1", 0}, Case{"ho 1", 0}, Case{"sto-2", 1}, Case{"Cay-3", 2}, Case{"co1-1", 3},
                   Case{"co2-1", 3}, Case{"cox", 0}}) {
        EXPECT_EQ(MouseDownRac::idvpOfName(c.name), c.idvp) << c.name;
        // Names with tool 0 are let through whatever the match says; for tools 1 to 3 the name
        // must match its own tool.
        EXPECT_TRUE(MouseDownRac::checkMapIdvpName(c.idvp, c.name) || c.idvp == 0) << c.name;
    }
    // 4 and -1 lie just outside the tool indexes 0 to 3 and must match no name.
    EXPECT_FALSE(MouseDownRac::checkMapIdvpName(4, "sto-1"));
    EXPECT_FALSE(MouseDownRac::checkMapIdvpName(-1, "nam-1"));
}

class WellTest : public ::testing::Test {
protected:
    LivestockHarness h;
    void SetUp() override {
        h.prepare(10, 500);
        h.store().setInt("timestartKhicau", Until::timeNow());
        h.start();
    }
};

TEST_F(WellTest, ACollectionGivesTwoOrFourWithEqualChance) {
    GiengController* g = h.well(60);
    int can = h.hub().idBinhtuoinuoc;
    std::map<int, int> seen;
    for (int i = 0; i < 40; ++i) {
        // A start time of 0 lies so far back that the well is ready at once when ptGieng works out
        // its state again.
        h.store().setInt("gieng60", 0);
        g->ptGieng();
        h.frame();
        ASSERT_EQ(g->trangthai, "thuhoach");
        int before = h.stock(can);
        g->thuhoach();
        // Waits for the collection to finish, so the whole gain is counted and the well is growing
        // again before the next round.
        h.tick(1.6f);
        ++seen[h.stock(can) - before];
        EXPECT_EQ(g->trangthai, "phattrien");
    }
    // The size is checked first, because reading seen[2] or seen[4] would add a missing key. Two
    // keys, both well filled, mean that no other amount was given.
    EXPECT_EQ(seen.size(), 2u);
    // Of 40 collections about 20 are expected for each amount; asking for more than 10 leaves room
    // for chance.
    EXPECT_GT(seen[2], 10);
    EXPECT_GT(seen[4], 10);
}

TEST_F(WellTest, ATapOnTheBubbleCollectsAndTapsDuringTheCollectionDoNothing) {
    GiengController* g = h.well(61);
    ASSERT_NE(g->objchothuhoach.get(), nullptr);
    int can = h.hub().idBinhtuoinuoc;
    int before = h.stock(can);
    h.tap(g->objchothuhoach->child(0));
    h.tick(0.3f);
    int first = h.stock(can);
    // After 0.3 seconds the first two have arrived. If the draw was four, the rest follows later.
    EXPECT_EQ(first, before + 2);
    h.tap(g->gameObject());
    h.tick(1.5f);
    // One collection gives at most 4, so the tap on the well in between must not have added a
    // second one on top.
    EXPECT_LE(h.stock(can), before + 4);
    EXPECT_NEAR(h.storedInt("gieng61"), Until::timeNow(), 2);
}

TEST_F(WellTest, ANewWellStartsNowAndAMovedWellKeepsItsTime) {
    GiengController* g = h.well(62, {4.6f, 0.9f}, true);
    EXPECT_EQ(g->trangthai, "phattrien");
    EXPECT_NEAR(g->timeClock, 1200, 1);
    h.engine().clock().advance(300);
    h.tick(1.0f);
    int left = g->timeClock;
    g->changePosition(62, 63);
    // The start time moves to the key of the new place, and the old key goes back to 0.
    EXPECT_EQ(h.storedInt("gieng62"), 0);
    h.restart();
    g = h.well(63);
    // After 300 seconds and a tick, about 899 of the 1200 seconds are left, and the moved well
    // must go on from there. Starting over would show about 1200 again.
    EXPECT_NEAR(g->timeClock, left - 1, 2);
}

class BalloonTest : public ::testing::Test {
protected:
    LivestockHarness h;
    QuaKhiCau* balloon() {
        for (auto* b : h.findAll<QuaKhiCau>())
            if (!b->gameObject()->destroying()) return b;
        return nullptr;
    }
};

TEST_F(BalloonTest, ABalloonNeverLeavesByThePointItCameFrom) {
    h.prepare(10, 500);
    h.store().setInt("timestartKhicau", Until::timeNow());
    h.start();
    int n = static_cast<int>(h.hub().tfKhicau.size());
    std::set<int> exits;
    for (int i = 0; i < 30; ++i) {
        h.hub().sinhKhicau();
        h.frame();
        QuaKhiCau* b = balloon();
        ASSERT_NE(b, nullptr);
        lark::Vec3 from = b->gameObject()->transform().position();
        // Sends the balloon off at once instead of waiting for it to land and be tapped.
        b->vitri = 1;
        h.tick(0.5f);
        lark::Vec3 now = b->gameObject()->transform().position();
        EXPECT_TRUE(now.x != from.x || now.y != from.y);
        EXPECT_NE(b->rdvtdi, h.hub().rdvt);
        // Entry 0 is the hover point and the last entry is not used as an exit, so the range runs
        // from 1 to n - 2.
        EXPECT_GE(b->rdvtdi, 1);
        EXPECT_LE(b->rdvtdi, n - 2);
        exits.insert(b->rdvtdi);
        // Removed before the next round, so that balloon() cannot find this one again.
        lark::destroy(b->gameObject());
        h.frame();
    }
    // Thirty flights must use at least three different exits, so a fixed exit would fail here.
    EXPECT_GE(exits.size(), 3u);
}

TEST_F(BalloonTest, AHoveringBalloonIsBackAfterARestartAndItsCoinGiftGrowsWithTheLevel) {
    h.prepare(10, 500);
    // With this flag set, the start puts a hovering balloon in place without any wait.
    h.store().setInt("chonhankhicau", 1);
    h.start();
    int coins = 0, diamondGifts = 0;
    for (int i = 0; i < 24; ++i) {
        QuaKhiCau* b = balloon();
        ASSERT_NE(b, nullptr);
        h.frame();
        EXPECT_EQ(b->vitri, -1);
        lark::Vec3 p = b->gameObject()->transform().position();
        EXPECT_NEAR(p.x, h.hub().tfKhicau[0].x, 1e-4);
        int c = h.prefs().getCoin(), d = h.prefs().getDiamod();
        h.tap(b->gameObject());
        h.frame();
        int dc = h.prefs().getCoin() - c, dd = h.prefs().getDiamod() - d;
        // A gift is either coins or one or two diamonds, never both. The range of 500 to 799 coins
        // belongs to level 10, which prepare has set.
        if (dc > 0) {
            EXPECT_GE(dc, 500);
            EXPECT_LE(dc, 799);
            EXPECT_EQ(dd, 0);
            ++coins;
        } else {
            EXPECT_TRUE(dd == 1 || dd == 2) << dd;
            ++diamondGifts;
        }
        EXPECT_EQ(b->vitri, 1);
        EXPECT_EQ(h.storedInt("chonhankhicau"), 0);
        // The tap has cleared the flag, so it is set again for the restart to bring another
        // balloon.
        h.store().setInt("chonhankhicau", 1);
        h.restart();
    }
    EXPECT_GT(coins, 4);
    EXPECT_GT(diamondGifts, 4);
}

TEST_F(BalloonTest, TheTimerCountsWhileTheGameIsClosed) {
    h.prepare(10, 500);
    int delay = 7200;
    // Places the start of the countdown 7195 seconds back, which leaves 5 of the 7200 to run.
    h.store().setInt("timestartKhicau", Until::timeNow() - (delay - 5));
    h.start();
    EXPECT_EQ(balloon(), nullptr);
    h.tick(5.0f);
    ASSERT_NE(balloon(), nullptr);
    // The arrival writes a new start time, from which the next balloon is counted.
    EXPECT_NEAR(h.storedInt("timestartKhicau"), Until::timeNow(), 2);
    // Arriving, it cannot be tapped.
    QuaKhiCau* b = balloon();
    int coins = h.prefs().getCoin();
    h.tap(b->gameObject());
    h.frame();
    EXPECT_EQ(h.prefs().getCoin(), coins);
    EXPECT_EQ(b->vitri, 0);
}

}  // namespace
}  // namespace lm::test
