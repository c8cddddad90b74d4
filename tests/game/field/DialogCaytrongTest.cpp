/*
 * Works the seed bar by touch in a running farm scene and checks when a seed tool appears, which
 * seeds are locked and what a tap plants. A test first calls start with the player's level, then
 * opens the bar by tapping a plot or through the hub, and only then reaches for a seed button.
 * Results are read from the plot's state, from the tools alive in the scene and from the static
 * flags in Until.
 */
#include "game/field/DialogCaytrong.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "game/field/FieldHarness.h"
#include "game/field/HatgiongForllow.h"
#include "game/field/InstaneHatgiong.h"

namespace lm {
namespace {

using test::FieldHarness;

class SeedBarTest : public ::testing::Test {
protected:
    FieldHarness h;

    void start(int level) {
        h.prepare(level, 100);
        h.start();
    }
    OdatControll* plot(int id) { return h.plot("Odat dat", id); }
    lark::GameObject* seed(int id) { return h.find("seed" + std::to_string(id)); }
    // The seed button must exist in the scene, so open its bar before asking; the lookup result is
    // used without a null test.
    bool locked(int id) { return seed(id)->getComponent<InstaneHatgiong>()->locked(); }

    // Presses the seed button, moves the finger straight up by dy in one step, holds, and reports whether a
    // seed tool came out.
    bool pull(int id, float dy) {
        lark::Vec2 from = h.worldAt(seed(id));
        h.press(from);
        h.move(from + lark::Vec2{0, dy});
        h.frame();
        // Counted while the finger is still down, because the tool does not outlive the release.
        bool made = !h.findAll<HatgiongForllow>().empty();
        h.release();
        h.tick(0.1f);
        return made;
    }
};

TEST_F(SeedBarTest, onlyAPullOfMoreThanPointThreeAndLessThanTwoTakesASeed) {
    start(10);
    struct Case {
        float dy;
        bool takes;
    };
    // The pairs 0.28/0.35 and 1.9/2.05 sit on either side of the two limits, 0.3 and 2.
    const Case cases[] = {{0.2f, false}, {0.28f, false}, {0.35f, true}, {1.0f, true},
                          {1.9f, true},  {2.05f, false}, {3.0f, false}};
    for (const Case& c : cases) {
        h.tapPlot(plot(0));
        ASSERT_TRUE(h.hub().panelHatgiong->activeSelf());
        EXPECT_EQ(pull(0, c.dy), c.takes) << "dy " << c.dy;
        h.hub()._showBarshopcaytrong("", false);
        h.tick(0.1f);
    }
}

TEST_F(SeedBarTest, aSecondSeedCannotBePulledWhileOneIsDragged) {
    start(10);
    h.tapPlot(plot(0));
    lark::Vec2 from = h.worldAt(seed(0));
    h.press(from);
    for (int i = 1; i <= 8; ++i) h.move(from + lark::Vec2{0, 0.1f * i});
    ASSERT_EQ(h.findAll<HatgiongForllow>().size(), 1u);
    EXPECT_TRUE(Until::checkInstanHatgiong);
    // Another pull on the same press makes nothing more.
    for (int i = 1; i <= 8; ++i) h.move(from + lark::Vec2{0, 0.8f - 0.1f * i});
    // The finger is back on the button here (0.8 - 0.8 = 0), so this climb passes the pull
    // distance a second time within one press.
    for (int i = 1; i <= 8; ++i) h.move(from + lark::Vec2{0, 0.1f * i});
    EXPECT_EQ(h.findAll<HatgiongForllow>().size(), 1u);
    h.release();
    h.tick(0.1f);
    EXPECT_TRUE(h.findAll<HatgiongForllow>().empty());
    EXPECT_FALSE(Until::checkInstanHatgiong);
}

TEST_F(SeedBarTest, seedsAboveThePlayersLevelAreLockedAndDoNothing) {
    start(1);
    h.tapPlot(plot(0));
    EXPECT_FALSE(locked(0));
    for (int id : {1, 2, 3, 4, 5, 6}) EXPECT_TRUE(locked(id)) << id;
    EXPECT_EQ(h.textOf(seed(1)->child(2)), "Unlock Level 2");
    EXPECT_EQ(h.textOf(seed(6)->child(2)), "Unlock Level 15");
    h.tap(seed(1));
    h.tick(0.6f);
    EXPECT_EQ(plot(0)->ttodat, "null");
    h.tapPlot(plot(0));
    // A pull of 0.8 is well within the accepted range, so only the lock can refuse it.
    EXPECT_FALSE(pull(1, 0.8f));
    EXPECT_EQ(plot(0)->ttodat, "null");
}

TEST_F(SeedBarTest, lockTextsAreVietnameseOnAVietnameseSystem) {
    // Set before the scene loads, so the lock texts are made in this language.
    h.engine().clock().setLanguageOverride("vi");
    start(1);
    h.tapPlot(plot(0));
    EXPECT_EQ(h.textOf(seed(1)->child(2)), "Mở khóa cấp 2");
}

TEST_F(SeedBarTest, theFirstButtonOfEveryBarIsNeverLocked) {
    start(1);
    const struct {
        const char* tag;
        int first;
    } bars[] = {{"odat", 0}, {"odat2", 7}, {"odat3", 13}};
    for (const auto& bar : bars) {
        Until::tagOdat = bar.tag;
        h.hub()._showBarshopcaytrong(bar.tag, true);
        h.tick(0.1f);
        // Even a first seed that asks for a higher level stays open.
        seed(bar.first)->getComponent<InstaneHatgiong>()->levelUnlock = 40;
        // Hiding and showing the bar makes the buttons work out their locks again, now with level
        // 40 on the first one. Its neighbour staying locked shows that the level 1 player gets no
        // general pass.
        h.hub()._showBarshopcaytrong(bar.tag, false);
        h.hub()._showBarshopcaytrong(bar.tag, true);
        h.tick(0.1f);
        EXPECT_FALSE(locked(bar.first)) << bar.tag;
        EXPECT_TRUE(locked(bar.first + 1)) << bar.tag;
        h.hub()._showBarshopcaytrong("", false);
    }
}

TEST_F(SeedBarTest, tappingAnOpenSeedPlantsOnTheTappedPlotAndClosesTheBar) {
    start(10);
    h.tapPlot(plot(4));
    h.tap(seed(1));
    // The plot is planted by the time the tap returns, while the panel gets 0.6 s to close.
    EXPECT_EQ(plot(4)->ttodat, "caypt");
    EXPECT_EQ(plot(4)->idCay, 1);
    h.tick(0.6f);
    EXPECT_FALSE(h.hub().panelHatgiong->activeSelf());
    EXPECT_FALSE(Until::showPanel);
}

}  // namespace
}  // namespace lm
