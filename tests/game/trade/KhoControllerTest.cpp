/*
 * Exercises the warehouse screen and the card that sells or buys items, driving the running game
 * through a TradeHarness and checking texts, stock and money afterwards. Stock and language are
 * set before the scene starts; a test then opens the screen, taps a cell and works on the card
 * that KhoController holds in info. The card keeps the chosen quantity, while a sale goes by the
 * stock held when Sell is pressed. A few tests call the static helpers for list height and card
 * scale directly.
 */
#include "game/trade/KhoController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/trade/ItemKho.h"
#include "game/trade/SellItemKho.h"
#include "game/trade/TradeHarness.h"

namespace lm {
namespace {

using test::TradeHarness;

class WarehouseTest : public ::testing::Test {
protected:
    TradeHarness h;

    void SetUp() override { h.prepare(8, 100); }
    // The language is overridden before start(). It defaults to English because the tests compare
    // English labels such as "Carrot" and "Sell".
    void go(const char* lang = "en") {
        h.engine().clock().setLanguageOverride(lang);
        h.start();
    }
    // Null means that no card is open, so tests also use this to check that a popup has gone.
    // Fetch the card again after anything that may close it instead of keeping the pointer.
    SellItemKho* card() {
        lark::GameObject* info = h.kho()->info.get();
        return info ? info->getComponent<SellItemKho>() : nullptr;
    }
    // Finds the cell by item id because its position depends on which other items are held. A
    // missing cell is recorded as a non-fatal failure, so a caller has to assert card() before
    // dereferencing it.
    void openCellOf(int id) {
        for (lark::GameObject* c : h.cells())
            if (c->getComponent<ItemKho>()->idItemkho == id) {
                h.tap(c);
                h.tick(0.1f);
                return;
            }
        ADD_FAILURE() << "no cell for item " << id;
    }
};

struct EmptyTexts {
    const char* lang;
    // Indexed by tab number, 0 to 2.
    const char* texts[3];
};

class WarehouseEmptyTabs : public ::testing::TestWithParam<EmptyTexts> {};

TEST_P(WarehouseEmptyTabs, anEmptyWarehouseSaysSoOnEveryTab) {
    EmptyTexts want = GetParam();
    TradeHarness h;
    h.prepare(8, 100);
    h.engine().clock().setLanguageOverride(want.lang);
    h.start();
    h.openKho();
    ASSERT_TRUE(h.hub().dialog[7]->activeSelf());
    for (int tab = 0; tab < 3; ++tab) {
        h.tap("tab" + std::to_string(tab));
        h.tick(0.1f);
        EXPECT_EQ(h.kho()->idTabOdl, tab);
        EXPECT_TRUE(h.kho()->txtNoVp->gameObject()->activeSelf());
        EXPECT_EQ(h.kho()->txtNoVp->text, want.texts[tab]) << "tab " << tab;
        EXPECT_TRUE(h.cells().empty());
        EXPECT_EQ(h.kho()->spTab[tab]->picture, "tab.on");
    }
    // The loop ends on tab 2, so tab 0 must have gone back to its unselected picture.
    EXPECT_EQ(h.kho()->spTab[0]->picture, "tab.off");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, WarehouseEmptyTabs,
    ::testing::Values(EmptyTexts{"en", {"No product", "No material", "No product"}},
                      EmptyTexts{"vi", {"Không có sản phẩm", "Không có sản phẩm", "Không có sản phẩm"}}));

// Tab 0 lists the five held items and tabs 1 and 2 list two each, so at least one item appears
// under neither of these. The first cell of tab 1 reads 4, the stock of item 2.
TEST_F(WarehouseTest, tabsListOnlyTheirOwnRangeOfHeldItems) {
    h.setStock(2, 4);
    h.setStock(17, 1);
    h.setStock(18, 2);
    h.setStock(76, 1);
    h.setStock(81, 3);
    go();
    h.openKho();
    EXPECT_EQ(h.cells().size(), 5u);
    h.kho()->btnTabClick(1);
    h.tick(0.1f);
    ASSERT_EQ(h.cells().size(), 2u);
    EXPECT_EQ(h.textOf(h.cells()[0]->child(1)), "4");
    h.kho()->btnTabClick(2);
    h.tick(0.1f);
    EXPECT_EQ(h.cells().size(), 2u);
    EXPECT_FALSE(h.kho()->txtNoVp->gameObject()->activeSelf());
}

TEST_F(WarehouseTest, sellingStopsAtTheStockPaysQuantityTimesPriceAndTheCellGoes) {
    h.setStock(2, 3);
    // One unit of item 0 stays behind, so the last check can show that the sold-out cell leaves
    // the list and the other remains.
    h.setStock(0, 1);
    go();
    int price = h.hub().dataNongSan.data[2].giaban;
    h.openKho();
    openCellOf(2);
    SellItemKho* sell = card();
    ASSERT_NE(sell, nullptr);
    EXPECT_FALSE(sell->buyItem);
    EXPECT_EQ(sell->txtSl->text, "1");
    EXPECT_EQ(h.textOf(h.kho()->info->find("panel/name")), "Carrot");
    EXPECT_EQ(h.textOf(h.kho()->info->find("panel/btnCell")), "Sell");
    sell->btnTruClick();
    EXPECT_EQ(sell->slban, 1);
    // The quantity starts at 1 and five taps would bring it to 6, but the stock of 3 caps it. The
    // sale then adds 3 * price to the initial 100 coins.
    for (int i = 0; i < 5; ++i) h.tap(h.kho()->info->find("panel/quantity/btnCong"));
    h.tick(0.1f);
    EXPECT_EQ(sell->slban, 3);
    EXPECT_EQ(sell->txtCoin->text, std::to_string(3 * price));
    h.tap(h.kho()->info->find("panel/btnCell"));
    h.tick(0.1f);
    EXPECT_EQ(h.stock(2), 0);
    EXPECT_EQ(h.prefs().getCoin(), 100 + 3 * price);
    EXPECT_EQ(h.kho()->info.get(), nullptr);
    ASSERT_EQ(h.cells().size(), 1u);
    EXPECT_EQ(h.cells()[0]->getComponent<ItemKho>()->idItemkho, 0);
}

// Every control of the sell card stays inside the card's frame (its outline is 4% of its height thick).
TEST_F(WarehouseTest, theSellCardsControlsStayInsideItsFrame) {
    h.setStock(2, 3);
    go();
    h.openKho();
    openCellOf(2);
    ASSERT_NE(card(), nullptr);
    lark::Rect panel = lark::RectTransform::of(*h.kho()->info->find("panel")).screenRect();
    float frame = 0.04f * panel.height;
    for (const char* part : {"panel/name", "panel/quantity", "panel/btnCell"}) {
        lark::Rect r = lark::RectTransform::of(*h.kho()->info->find(part)).screenRect();
        // The comparison is vertical: a panel 300 high, for example, must keep 12 free at its top
        // and at its bottom.
        EXPECT_GE(r.y, panel.y + frame) << part;
        EXPECT_LE(r.y + r.height, panel.y + panel.height - frame) << part;
    }
}

TEST_F(WarehouseTest, theLastTwoCellsOfEachRowOpenToTheLeft) {
    for (int id = 0; id < 10; ++id) h.setStock(id, 1);
    go();
    h.openKho();
    auto cells = h.cells();
    ASSERT_EQ(cells.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        // Cells lie five to a row, so the last two columns are indices 3 and 4 in the first row, 8
        // and 9 in the second.
        bool left = i == 3 || i == 4 || i == 8 || i == 9;
        EXPECT_EQ(cells[i]->getComponent<ItemKho>()->checkLeft, left) << "cell " << i;
    }
    // One cell of each kind: the card sits 2.4 units to the left of cell 3, but at the same x as
    // cell 5, the first of the second row.
    for (int i : {3, 5}) {
        h.tap(cells[i]);
        h.tick(0.1f);
        ASSERT_NE(h.kho()->info.get(), nullptr);
        float dx = h.kho()->info->transform().position().x - cells[i]->transform().position().x;
        EXPECT_NEAR(dx, i == 3 ? -2.4f : 0, 1e-3) << "cell " << i;
    }
}

TEST_F(WarehouseTest, theListGrowsOneRowForEveryFiveItemsPastFifteen) {
    EXPECT_EQ(KhoController::contentHeight(0), 335);
    EXPECT_EQ(KhoController::contentHeight(15), 335);
    EXPECT_EQ(KhoController::contentHeight(16), 442);
    EXPECT_EQ(KhoController::contentHeight(20), 442);
    EXPECT_EQ(KhoController::contentHeight(21), 549);
    // Three rows of five fit into 335 and each further row, even a partly filled one, adds 107.
    // Sixty items make twelve rows, nine of them extra, hence 335 + 963 = 1298.
    EXPECT_EQ(KhoController::contentHeight(60), 335 + 9 * 107);
    for (int id = 0; id < 16; ++id) h.setStock(id, 2);
    go();
    h.openKho();
    EXPECT_EQ(lark::RectTransform::of(*h.kho()->contentKho).size().y, 442);
    h.setStock(15, 0);
    // With item 15 gone, fifteen items remain. The height has to be updated inside the click
    // itself, because no frame passes before it is read.
    h.kho()->btnTabClick(0);
    EXPECT_EQ(lark::RectTransform::of(*h.kho()->contentKho).size().y, 335);
}

TEST_F(WarehouseTest, aTabChangeOrADragOfTheListTakesThePopupAway) {
    for (int id = 0; id < 20; ++id) h.setStock(id, 1);
    go();
    h.openKho();
    openCellOf(1);
    ASSERT_NE(card(), nullptr);
    h.kho()->btnTabClick(1);
    EXPECT_EQ(card(), nullptr);
    openCellOf(1);
    lark::GameObject* view = h.find("viewport");
    lark::Vec2 at = h.screenOf(view);
    h.dragScreen({at, at + lark::Vec2{0, -60}, at + lark::Vec2{0, -120}}, 0.3f);
    h.tick(0.1f);
    EXPECT_EQ(card(), nullptr);
}

TEST_F(WarehouseTest, theBarnOpensTheWarehouseToo) {
    go();
    h.tap("nhakho");
    h.tick(0.5f);
    EXPECT_TRUE(h.hub().dialog[7]->activeSelf());
}

TEST_F(WarehouseTest, buyModeStopsAtWhatTheDiamondsPayForAndStoresTheItems) {
    // Ten diamonds at 3 each pay for three units (9); a fourth would need 12. Buying three leaves
    // 1.
    h.store().setInt("Diamod", 10);
    go();
    lark::GameObject* obj = SellItemKho::showBuyCard(h.hub().infoItemKho, {0, 0, 0}, h.find("CanvasDialog"),
                                                     80, 3, "hud.diamond");
    ASSERT_NE(obj, nullptr);
    h.tick(0.1f);
    auto* buy = obj->getComponent<SellItemKho>();
    EXPECT_TRUE(buy->buyItem);
    EXPECT_EQ(h.textOf(obj->find("panel/btnCell")), "Buy");
    EXPECT_EQ(buy->imgCoin->picture, "hud.diamond");
    buy->btnTruClick();
    EXPECT_EQ(buy->slban, 1);
    for (int i = 0; i < 5; ++i) buy->btnCongClick();
    EXPECT_EQ(buy->slban, 3);
    EXPECT_EQ(buy->txtCoin->text, "9");
    buy->btnTruClick();
    EXPECT_EQ(buy->slban, 2);
    buy->btnCongClick();
    int before = h.stock(80);
    buy->btnCellClick();
    h.tick(0.1f);
    EXPECT_EQ(h.prefs().getDiamod(), 1);
    EXPECT_EQ(h.stock(80), before + 3);
}

TEST_F(WarehouseTest, buyModeRefusesWhenOneUnitCostsMoreThanTheDiamondsHeld) {
    // One unit costs 5, so even the smallest quantity is refused: no diamonds go, nothing is
    // stored and the message appears once.
    h.store().setInt("Diamod", 2);
    go();
    lark::GameObject* obj = SellItemKho::showBuyCard(h.hub().infoItemKho, {0, 0, 0}, h.find("CanvasDialog"),
                                                     80, 5, "hud.diamond");
    ASSERT_NE(obj, nullptr);
    obj->getComponent<SellItemKho>()->btnCellClick();
    h.tick(0.1f);
    EXPECT_EQ(h.prefs().getDiamod(), 2);
    EXPECT_EQ(h.stock(80), 0);
    EXPECT_EQ(h.textsReading("Not enough diamond"), 1);
}

TEST(SellCardScale, followsTheZoomBands) {
    // The values at 3.0 and 4.0 pin the band edges: 3.0 still gives 1.0 and 4.0 already gives 1.5.
    // The scale does not keep growing, as 6.0 is back at 1.0.
    EXPECT_FLOAT_EQ(SellItemKho::cardScale(2.5f), 1.0f);
    EXPECT_FLOAT_EQ(SellItemKho::cardScale(3.0f), 1.0f);
    EXPECT_FLOAT_EQ(SellItemKho::cardScale(3.5f), 1.3f);
    EXPECT_FLOAT_EQ(SellItemKho::cardScale(4.0f), 1.5f);
    EXPECT_FLOAT_EQ(SellItemKho::cardScale(5.0f), 1.5f);
    EXPECT_FLOAT_EQ(SellItemKho::cardScale(6.0f), 1.0f);
}

TEST_F(WarehouseTest, aSaleWhoseStockDropsBetweenPlusAndSellPaysOnlyTheUnitsRemoved) {
    h.setStock(2, 3);
    go();
    int price = h.hub().dataNongSan.data[2].giaban;
    h.openKho();
    openCellOf(2);
    ASSERT_NE(card(), nullptr);
    for (int i = 0; i < 2; ++i) h.tap(h.kho()->info->find("panel/quantity/btnCong"));
    h.tick(0.1f);
    ASSERT_EQ(card()->slban, 3);
    // Two of the three go into a factory before Sell is pressed.
    h.prefs().removeVpKho(2, 2);
    // The card still asks for 3 but one unit is left. Sell removes that one and pays 1 * price;
    // paying by slban would give 3 * price.
    h.tap(h.kho()->info->find("panel/btnCell"));
    h.tick(0.1f);
    EXPECT_EQ(h.stock(2), 0);
    EXPECT_EQ(h.prefs().getCoin(), 100 + price);
}

}  // namespace
}  // namespace lm
