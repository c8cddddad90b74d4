/*
 * Checks the farm's pet: the pills it gives, the rest after a gift, its time popup and a cycle
 * that ends while the game is closed. Each scene test stores the pet's kind and start stamp first
 * and then starts the farm, since the pet takes its state from the store as it appears. Gifts are
 * measured as a change in pill stock.
 */
#include <gtest/gtest.h>

#include "game/field/DonghoGame.h"
#include "game/livestock/LivestockHarness.h"
#include "game/livestock/PetsControll.h"

namespace lm::test {
namespace {

class PetTest : public ::testing::Test {
protected:
    LivestockHarness h;
    // The stamp's key carries the pet's kind, so kind 2 uses "timestartpets2". A negative
    // startedAgo stores 0, which makes the pet ready at once.
    void startWithPet(int pet, int startedAgo) {
        h.prepare(10, 500);
        h.store().setInt("pets", 1);
        h.store().setInt("petsmap", pet);
        h.store().setInt("timestartpets" + std::to_string(pet),
                         startedAgo < 0 ? 0 : Until::timeNow() - startedAgo);
        h.start();
    }
    PetsControll* pet() { return h.findBehaviour<PetsControll>(); }
    int pills() { return h.stock(h.hub().idSpeedTime); }
};

TEST_F(PetTest, KindFiveGivesFifteenPillsWithItsMessageThenRestsHalfASecond) {
    startWithPet(5, -1);
    ASSERT_NE(pet(), nullptr);
    EXPECT_EQ(pet()->trangthai, "thuhoach");
    EXPECT_TRUE(pet()->objChothuhoach->activeSelf());
    int before = pills();
    h.tap(pet()->gameObject());
    h.frame();
    EXPECT_EQ(pills(), before + 15);
    EXPECT_EQ(h.textsReading("+ 15 grow-up pill"), 1);
    // The state is stored as text, so reading the key as an integer finds nothing and gives
    // -12345.
    EXPECT_EQ(h.storedInt("ttpets5"), -12345);
    EXPECT_EQ(h.store().getString("ttpets5"), "null");
    // A tap in the half second after collecting only plays the voice.
    h.tick(0.2f);
    std::uint64_t voice = pet()->audioSource->playSerial();
    h.tap(pet()->gameObject());
    h.frame();
    EXPECT_GT(pet()->audioSource->playSerial(), voice);
    EXPECT_EQ(pills(), before + 15);
    EXPECT_EQ(h.hub().dialogTime.get(), nullptr);
    // Together with the 0.2 s above this makes 0.8 s, past the half-second rest, so the pet has
    // gone back to producing.
    h.tick(0.6f);
    EXPECT_EQ(pet()->trangthai, "phattrien");
    EXPECT_NEAR(h.storedInt("timestartpets5"), Until::timeNow(), 1);
}

TEST_F(PetTest, RewardsFollowTheKind) {
    // Indexed by kind: kind 0 gives 2 pills and kind 5 gives 15. Kind 6 lies past the last
    // rewarded kind and gives none.
    const int pills[] = {2, 3, 5, 7, 9, 15, 0};
    for (int k = 0; k <= 6; ++k) EXPECT_EQ(PetsControll::rewardOf(k), pills[k]) << k;
}

TEST_F(PetTest, ThePetsTimePopupShowsTimeAndProgressButNoPriceOrButtons) {
    startWithPet(2, 400);
    ASSERT_EQ(pet()->trangthai, "phattrien");
    h.tap(pet()->gameObject());
    h.tick(0.1f);
    lark::GameObject* popup = h.hub().dialogTime.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->name(), "canvasTime");
    for (const char* hidden : {"panel/title", "panel/btnBuy", "panel/btnSpeedTime"})
        EXPECT_FALSE(popup->find(hidden)->activeSelf()) << hidden;
    EXPECT_TRUE(popup->find("panel/bar")->activeSelf());
    EXPECT_EQ(h.textOf(popup->find("panel/bar/txtTime")), DonghoGame::formatTime(pet()->timeClock));
    // Kind 2 has a cycle of 14400 s, so 400 s after its start about 14000 remain.
    EXPECT_NEAR(pet()->timeClock, 14400 - 400, 2);
}

TEST_F(PetTest, APetWhoseCycleEndedWhileClosedIsReadyAtStart) {
    // One minute beyond the 7200 s cycle of kind 0, so the pet is ready without any ticking.
    startWithPet(0, 7200 + 60);
    EXPECT_EQ(pet()->trangthai, "thuhoach");
    EXPECT_TRUE(pet()->objChothuhoach->activeSelf());
}

}  // namespace
}  // namespace lm::test
