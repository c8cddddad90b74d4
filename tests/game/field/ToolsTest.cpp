#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "game/content/NongSan.h"
#include "game/field/FieldHarness.h"
#include "game/field/HatgiongForllow.h"
#include "game/field/OdatControll.h"
#include "game/scenes/GamePlayScene.h"

namespace lm {
namespace {

using test::FieldHarness;

class ToolsTest : public ::testing::Test {
protected:
    FieldHarness h;

    void start(int level, int coins) {
        h.prepare(level, coins);
        h.start();
    }
    OdatControll* plot(int id) { return h.plot("Odat dat", id); }
    std::vector<OdatControll*> plots(std::initializer_list<int> ids) {
        std::vector<OdatControll*> out;
        for (int id : ids) out.push_back(plot(id));
        return out;
    }
    // Stores ripe crops of item id on the plots, then restarts so they load ripe.
    void ripeOn(std::initializer_list<int> ids, int item) {
        for (int id : ids) {
            std::string k = "Odat dat" + std::to_string(id);
            h.store().setInt("odat" + k, 1);
            h.store().setInt("odat" + k + "cay", item);
            h.store().setInt("timestartCay" + k, 0);
        }
        h.restart();
    }
};

TEST_F(ToolsTest, seedSweptOverFivePlotsWithCoinsForThreePlantsThreeAndComplainsOverTheRest) {
    start(10, 3);  // wheat costs 1
    h.sweepSeed(plot(0), 0, plots({0, 1, 2, 5, 4}));
    for (int id : {0, 1, 2}) EXPECT_EQ(plot(id)->ttodat, "caypt") << id;
    for (int id : {5, 4}) {
        EXPECT_EQ(plot(id)->ttodat, "null") << id;
        EXPECT_FALSE(h.store().hasKey("odatOdat dat" + std::to_string(id)));
    }
    EXPECT_EQ(h.prefs().getCoin(), 0);
    // One message per contact report while the seed is over a plot it cannot pay for.
    EXPECT_GE(h.textsReading("Not enough gold"), 2);
    // The tool went with the finger and the seed bar closed when it was taken.
    EXPECT_TRUE(h.findAll<HatgiongForllow>().empty());
    EXPECT_FALSE(Until::checkInstanHatgiong);
    EXPECT_FALSE(h.hub().panelHatgiong->activeSelf());
}

TEST_F(ToolsTest, seedOfAnotherGroupDoesNothingOnTheseSoils) {
    start(10, 100);
    // The second group's bar, as a tap on one of its plots leaves it.
    Until::tagOdat = "odat2";
    h.hub()._showBarshopcaytrong("odat2", true);
    h.tick(0.1f);
    lark::GameObject* btn = h.find("seed7");
    ASSERT_NE(btn, nullptr);
    lark::Vec2 from = h.worldAt(btn);
    h.press(from);
    for (int i = 1; i <= 10; ++i) h.move(from + lark::Vec2{0, 0.08f * i});
    auto tools = h.findAll<HatgiongForllow>();
    ASSERT_EQ(tools.size(), 1u);
    EXPECT_EQ(tools[0]->gameObject()->tag(), "hatgiong2");
    for (OdatControll* p : plots({0, 1, 2}))
        for (int i = 0; i < 20; ++i) h.move(h.at(p));
    h.release();
    h.tick(0.1f);
    for (int id : {0, 1, 2}) EXPECT_EQ(plot(id)->ttodat, "null");
    EXPECT_EQ(h.prefs().getCoin(), 100);
}

TEST_F(ToolsTest, sickleHarvestsEveryRipePlotItPassesOneUnitEach) {
    start(10, 100);
    ripeOn({0, 1, 2}, 1);
    ASSERT_EQ(plot(0)->ttodat, "thuhoach");
    int before = h.stock(1);
    int exp = h.prefs().getExp();
    h.tapPlot(plot(0));
    ASSERT_TRUE(h.hub().dialogTime);
    h.sweepPopupTool("btnTool", plots({0, 1, 2}));
    for (int id : {0, 1, 2}) {
        EXPECT_EQ(plot(id)->ttodat, "null") << id;
        EXPECT_EQ(plot(id)->picture(), "");
        EXPECT_EQ(h.storedInt("odatOdat dat" + std::to_string(id)), 0);
        EXPECT_EQ(h.storedInt("timestartCayOdat dat" + std::to_string(id)), 0);
    }
    EXPECT_EQ(h.stock(1), before + 3);
    EXPECT_EQ(h.prefs().getExp(), exp + 3);
}

TEST_F(ToolsTest, theSicklePopupClosesOnceItsOnlyToolIsTakenOut) {
    start(10, 100);
    ripeOn({0, 1}, 1);
    h.tapPlot(plot(0));
    ASSERT_EQ(h.count("objLuoiliem"), 1);
    // The sickle taken out and let go on bare ground: the card has nothing left to offer.
    lark::GameObject* btn = h.hub().dialogTime->find("panel/btnTool");
    ASSERT_NE(btn, nullptr);
    lark::Vec2 from = h.worldAt(btn);
    h.drag({from, from + lark::Vec2{0.3f, 0.8f}, from + lark::Vec2{1.5f, 2.5f}}, 0.6f);
    h.tick(0.1f);
    EXPECT_EQ(plot(0)->ttodat, "thuhoach");
    EXPECT_EQ(h.count("objLuoiliem"), 0) << "an empty card is not left until it times out";
    EXPECT_FALSE(h.hub().dialogTime);
    // The next tap opens a fresh one as before.
    h.tapPlot(plot(1));
    EXPECT_EQ(h.count("objLuoiliem"), 1);
}

TEST_F(ToolsTest, sickleLeavesGrowingAndEmptyPlotsAlone) {
    start(10, 100);
    ripeOn({0}, 1);
    h.sweepSeed(plot(1), 0, plots({1}));
    ASSERT_EQ(plot(1)->ttodat, "caypt");
    h.tapPlot(plot(0));
    h.sweepPopupTool("btnTool", plots({0, 1, 2}));
    EXPECT_EQ(plot(0)->ttodat, "null");
    EXPECT_EQ(plot(1)->ttodat, "caypt");
    EXPECT_EQ(plot(2)->ttodat, "null");
}

TEST_F(ToolsTest, thePopupSlotHoldsOnePopup) {
    start(10, 100);
    ripeOn({0}, 1);
    h.sweepSeed(plot(1), 3, plots({1}));
    h.tapPlot(plot(0));
    ASSERT_EQ(h.hub().dialogTime->name(), "objLuoiliem");
    h.tapPlot(plot(1));
    h.tick(0.1f);
    EXPECT_EQ(h.hub().dialogTime->name(), "canvasTime");
    EXPECT_EQ(h.count("objLuoiliem"), 0);
    h.tapPlot(plot(0));
    h.tick(0.1f);
    EXPECT_EQ(h.count("canvasTime"), 0);
    EXPECT_EQ(h.count("objLuoiliem"), 1);
    // The sickle popup goes by itself after 5 s.
    h.tick(5.1f);
    EXPECT_EQ(h.count("objLuoiliem"), 0);
}

// The sickle card lingers 5 s after a tap; a dialog opened meanwhile is drawn over it, as is every card.
TEST_F(ToolsTest, aDialogOpenedWhileAToolCardLingersIsDrawnAboveIt) {
    start(10, 100);
    ripeOn({0}, 0);
    h.tapPlot(plot(0));
    lark::GameObject* card = h.hub().dialogTime.get();
    ASSERT_NE(card, nullptr);
    h.hub()._showDialog(GamePlayScene::settingsDialog);
    h.frame();
    const lark::Canvas* dialogs = h.find("CanvasDialog")->getComponent<lark::Canvas>();
    auto key = [](const lark::Canvas& c) {
        return std::pair{c.sortingLayerRank(), c.sortingCanvas().sortingOrder};
    };
    int worldCards = 0;
    for (lark::Canvas* c : lark::Canvas::all()) {
        if (c->renderMode != lark::Canvas::RenderMode::WorldSpace ||
            c->sortingCanvas().sortingLayerName != "UI")
            continue;
        ++worldCards;
        EXPECT_LT(key(*c), key(*dialogs)) << c->gameObject()->path();
    }
    EXPECT_GE(worldCards, 1) << "the sickle card is a world canvas";
}

}  // namespace
}  // namespace lm
