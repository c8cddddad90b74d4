// The surroundings' payments recorded with the payment, and the balloon's schedule, played as a player.
#include <gtest/gtest.h>

#include "game/livestock/LivestockHarness.h"
#include "game/surroundings/LockmapControll.h"
#include "game/surroundings/MouseDownLockmap.h"
#include "game/surroundings/MouseDownRac.h"
#include "game/surroundings/QuaKhiCau.h"

namespace lm::test {
namespace {

// Drives the farm by taps and restarts, then compares what the store holds afterwards. Quantities
// such as tools and experience are read before the action and compared as differences, so the
// tests do not depend on the starting stock.
class SurroundingsRecordsTest : public ::testing::Test {
protected:
    LivestockHarness h;
    void startAt(int level, int coins) {
        h.prepare(level, coins);
        h.store().setInt("gem", 30);
        h.store().setInt("Diamod", 5);
        // The balloon's countdown starts now, so none arrives unless a test sends it.
        h.store().setInt("timestartKhicau", Until::timeNow());
        h.start();
        h.hub().mainCam->transform().setPosition({7.1f, 2.5f, -40});
        h.frame();
    }
    QuaKhiCau* balloon() {
        // A destroyed object can still be found until it is really removed, so those on their way
        // out are passed over.
        for (auto* b : h.findAll<QuaKhiCau>())
            if (!b->gameObject()->destroying()) return b;
        return nullptr;
    }
    // A balloon sent off and waited for until it landed; null when none came or it did not land.
    QuaKhiCau* landedBalloon() {
        h.hub().sinhKhicau();
        QuaKhiCau* b = balloon();
        // Waits at most 120 steps of half a second, one minute of game time. vitri is -1 once the
        // balloon has landed.
        for (int i = 0; b && i < 120 && b->vitri != -1; ++i) h.tick(0.5f);
        return b && b->vitri == -1 ? b : nullptr;
    }
    MouseDownRac* piece(const std::string& name) {
        for (auto* r : h.findAll<MouseDownRac>())
            if (r->mouseDownLockmap && r->mouseDownLockmap->idmap == 0 && r->gameObject()->name() == name &&
                !r->gameObject()->destroying())
                return r;
        return nullptr;
    }
};

TEST_F(SurroundingsRecordsTest, AnAreaPaidJustBeforeAQuitIsOpenWithItsToolsAfterTheRestart) {
    startAt(5, 1000);
    int saws = h.stock(h.hub().idCua), sticks = h.stock(h.hub().idThuocno);
    h.tap(piece("sto-1")->gameObject());
    h.frame();
    LockmapControll& m = *LockmapControll::instance;
    ASSERT_TRUE(m.dialogBuy->activeSelf());
    h.tap(m.dialogBuy->find("panel/btnYes"));
    h.frame();
    EXPECT_EQ(h.prefs().getCoin(), 500);
    // The restart follows one frame after the tap on Yes, so price, opened area and tools must all
    // be recorded by then; anything saved later would be lost.
    h.restart();
    EXPECT_EQ(h.prefs().getCoin(), 500);
    EXPECT_EQ(h.storedInt("lockmap0"), 1);
    EXPECT_EQ(h.stock(h.hub().idCua), saws + 1);
    EXPECT_EQ(h.stock(h.hub().idThuocno), sticks + 2);
}

TEST_F(SurroundingsRecordsTest, TwoQuickYesTapsClearAPieceForOneDiamondWithItsExperienceAtOnce) {
    // Written before startAt, so the area is already open when the farm is built.
    h.store().setInt("lockmap0", 1);
    startAt(5, 1000);
    h.tick(0.6f);
    // With no saw left, the tree has to be paid for with a diamond.
    h.prefs().removeVpKho(h.hub().idCua, 99);
    MouseDownRac* tree = piece("Cay-1");
    ASSERT_NE(tree, nullptr);
    // Selects the piece by hand, as a tap on it would, so that the dialog's Yes has a piece to
    // clear.
    h.hub().mouseDownRac = tree;
    h.hub().showDialogBuyVatpham(2);
    lark::GameObject* dialog = h.hub().dialog[15].get();
    ASSERT_TRUE(dialog->activeSelf());
    int exp = h.prefs().getExp();
    h.tap(dialog->find("panel/btnYes"));
    h.tick(0.1f);
    // The second tap comes 0.1 seconds after the first. Five diamonds must become 4, not 3, and
    // the experience must already be there, before the clearing has finished.
    h.tap(dialog->find("panel/btnYes"));
    h.frame();
    EXPECT_EQ(h.prefs().getDiamod(), 4);
    EXPECT_EQ(h.prefs().getExp(), exp + 1);
    h.tick(2.0f);
    EXPECT_EQ(h.prefs().getDiamod(), 4);
    EXPECT_EQ(piece("Cay-1"), nullptr);
}

TEST_F(SurroundingsRecordsTest, ABalloonCollectedAfterItsDelayLetsTheNextComeOnceItHasLeft) {
    startAt(10, 500);
    QuaKhiCau* b = landedBalloon();
    ASSERT_NE(b, nullptr) << "a balloon came and landed";
    // The player comes back after the whole delay and taps it.
    h.engine().clock().advance(h.hub().timeDelayKhicau + 60);
    h.tap(b->gameObject());
    h.frame();
    ASSERT_EQ(b->vitri, 1);
    // by handle: the next balloon may be made where the last one was in memory
    lark::Handle<QuaKhiCau> tapped(b);
    // The handle turns false once the balloon no longer exists, so it is tested before each use.
    for (int i = 0; i < 120 && tapped && !tapped->gameObject()->destroying(); ++i) h.tick(0.5f);
    ASSERT_FALSE(tapped && !tapped->gameObject()->destroying());
    h.tick(1.0f);
    QuaKhiCau* next = balloon();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(tapped && tapped.get() == next);
    EXPECT_EQ(next->vitri, 0);
}

TEST_F(SurroundingsRecordsTest, ABalloonThatLandedUntappedHoversAgainAfterARestart) {
    startAt(10, 500);
    QuaKhiCau* b = landedBalloon();
    ASSERT_NE(b, nullptr) << "a balloon came and landed";
    // This stored flag marks a landed balloon that is still to be collected, and it brings the
    // balloon back after the restart.
    EXPECT_EQ(h.storedInt("chonhankhicau"), 1);
    h.restart();
    b = balloon();
    ASSERT_NE(b, nullptr);
    h.frame();
    EXPECT_EQ(b->vitri, -1);
    lark::Vec3 p = b->gameObject()->transform().position();
    // The first entry of tfKhicau is the hover point, so the balloon is back in place without
    // flying in again.
    EXPECT_NEAR(p.x, h.hub().tfKhicau[0].x, 1e-4);
    EXPECT_NEAR(p.y, h.hub().tfKhicau[0].y, 1e-4);
}

}  // namespace
}  // namespace lm::test
