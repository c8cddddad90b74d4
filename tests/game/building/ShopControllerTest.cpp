/*
 * Plays the shop through a BuildingHarness: a test starts a farm with a level, coins, gems and
 * diamonds, opens a shop tab, taps its buttons and steps time where the result needs it. The
 * outcome is then read from the purse in prefs, from objects counted in the scene and from texts
 * on screen. The tests cover refused and accepted purchases, level locks, the order of buttons,
 * pets, the card for special items and the pet house as a second way in. Fixture setup matters:
 * level and money are set before the shop opens, and anything already placed is placed before that
 * too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/building/BuildingHarness.h"
#include "game/building/SortObjBuidding.h"
#include "game/trade/SellItemKho.h"

namespace lm {
namespace {

using test::BuildingHarness;

class ShopControllerTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so no farm, purse or open panel
    // carries over.
    BuildingHarness h;
    // The tab number is part of the scroll's name, so a button is found only under its own tab. A
    // null result means the path has no such button.
    lark::GameObject* button(int tab, const std::string& name) {
        return h.find("CanvasDialog/PanelShop/panel/tabScroll" + std::to_string(tab) +
                      "/viewport/content/btn" + name);
    }
};

// Each case is short by exactly one unit of one currency: 600 coins with 1 gem lacks a gem, 599
// coins with 5 gems lacks a coin.
TEST_F(ShopControllerTest, tooFewCoinsOrGemsSayWhichAndCreateNothing) {
    struct Case {
        int coins, gems;
        const char* message;
    };
    // The factory costs 600 coins and 2 gems.
    for (const Case& c : {Case{600, 1, "Not enough gem"}, Case{599, 5, "Not enough gold"}}) {
        // This harness hides the fixture's own, so the message and purse of the first case can't
        // leak into the second.
        BuildingHarness h;
        h.startAt(10, c.coins, c.gems);
        EXPECT_EQ(h.buy(0, "nhamay"), nullptr) << c.message;
        EXPECT_EQ(h.textsReading(c.message), 1) << c.message;
        EXPECT_EQ(h.count("nhamay"), 0);
        // A refused purchase must not leave the game believing that an object waits to be put
        // down.
        EXPECT_FALSE(Until::checkInstanceObj);
        EXPECT_EQ(h.prefs().getCoin(), c.coins);
        EXPECT_EQ(h.prefs().getGem(), c.gems);
    }
}

TEST_F(ShopControllerTest, aBuildingKindBoughtOnceIsLockedUntilItsNextLevel) {
    h.startAt(10, 5000, 100);
    // Placed before the shop opens, so the button is built for a kind that is already owned. Money
    // is ample, which leaves the level (10 against 12) as the sole reason for the lock.
    h.place(0, "2.chuonglon", {0.8f, 0.0f});
    h.openShop(0);
    lark::GameObject* pig = button(0, "2.chuonglon");
    ASSERT_NE(pig, nullptr);
    EXPECT_EQ(h.textOf(pig->child(2)), "Unlock Level 12");
    EXPECT_TRUE(pig->child(2)->activeSelf());
    EXPECT_FALSE(pig->child(3)->activeSelf());
    h.tapShopButton(0, "2.chuonglon");
    EXPECT_EQ(h.count("2.chuonglon"), 1);  // the locked button ignored the tap
}

TEST_F(ShopControllerTest, lockTextsAreVietnameseOnAVietnameseSystem) {
    // The language must be set before the farm starts and the shop composes its lock texts.
    h.engine().clock().setLanguageOverride("vi");
    h.startAt(1, 5000);
    h.openShop(0);
    EXPECT_EQ(h.textOf(button(0, "nhamay")->child(2)), "Mở khóa cấp 4");
    // At level 1 the decoration is refused despite 5000 coins; another test buys the same one at
    // level 10.
    EXPECT_EQ(h.buy(2, "trangtri0"), nullptr);
}

TEST_F(ShopControllerTest, tabButtonsStandInOrderOfTheirUnlockLevel) {
    h.startAt(10, 5000);
    h.openShop(0);
    lark::GameObject* content = h.find("CanvasDialog/PanelShop/panel/tabScroll0/viewport/content");
    ASSERT_NE(content, nullptr);
    std::vector<int> levels;
    for (int i = 0; i < content->childCount(); ++i)
        levels.push_back(content->child(i)->getComponent<UnlockItem>()->levelUnlock);
    // Equal neighbours pass, so buttons that share a level may stand in either order.
    EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
    EXPECT_EQ(content->child(0)->name(), "btnmaythucan");
}

// Showing a tab again sorts buttons already in order: nothing moves, so the scene's kept lists (the
// interface index, the sprites) are not made again for every tab switch.
TEST_F(ShopControllerTest, aTabShownAgainInOrderLeavesTheSceneAsItWas) {
    h.startAt(10, 5000);
    h.openShop(0);
    // The round ends on tab 0, where it began, and the tick after each tap lets the switch take
    // effect before the next.
    auto switchTabs = [&] {
        for (int tab : {1, 4, 0}) {
            h.tap(h.find("CanvasDialog/PanelShop/panel/tab" + std::to_string(tab)));
            h.tick(0.1f);
        }
    };
    // A warm-up round: the first visit to a tab may still build or sort its buttons, so just the
    // second round is measured.
    switchTabs();
    const std::uint64_t shape = lark::Scene::shapeSerial();
    switchTabs();
    EXPECT_EQ(lark::Scene::shapeSerial(), shape);
    lark::GameObject* content = h.find("CanvasDialog/PanelShop/panel/tabScroll0/viewport/content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->child(0)->name(), "btnmaythucan");
}

// The first pet costs 1500 coins (10000 to 8500), the second 3000 coins and 5 gems (8500 to 5500,
// 100 to 95). Going back to the first costs nothing, so the coins stay at 5500.
TEST_F(ShopControllerTest, petsAreBoughtOnceThenChosenForFree) {
    h.startAt(12, 10000, 100);
    h.openShop(1);
    h.tapShopButton(1, "petsDalmatian");
    EXPECT_EQ(h.prefs().getCoin(), 8500);
    EXPECT_TRUE(h.prefs().getBuyPets(0));
    EXPECT_EQ(h.prefs().getPets(), 0);
    EXPECT_TRUE(h.prefs().getPetsShow());
    EXPECT_EQ(h.count("petsDalmatian"), 1);

    h.openShop(1);
    h.tapShopButton(1, "petsPoodle");
    EXPECT_EQ(h.prefs().getCoin(), 5500);
    EXPECT_EQ(h.prefs().getGem(), 95);
    EXPECT_EQ(h.prefs().getPets(), 1);
    // The exchange of pets in the scene needs a step of time; without it the old pet could still
    // be counted.
    h.tick(0.1f);
    EXPECT_EQ(h.count("petsDalmatian"), 0);
    EXPECT_EQ(h.count("petsPoodle"), 1);

    h.openShop(1);
    // The owned pet that is not current offers "Use" instead of a price.
    lark::GameObject* dalmatian = button(1, "petsDalmatian");
    EXPECT_TRUE(dalmatian->child(4)->activeSelf());
    EXPECT_FALSE(dalmatian->child(3)->activeSelf());
    h.tapShopButton(1, "petsDalmatian");
    EXPECT_EQ(h.prefs().getCoin(), 5500);
    EXPECT_EQ(h.prefs().getPets(), 0);
}

TEST_F(ShopControllerTest, noSecondPurchaseWhileAnObjectWaitsAndTheItemsTabNeedsDiamonds) {
    h.startAt(10, 5000, 100, 0);
    // The bought decoration is deliberately not put down, which creates the waiting object that
    // blocks the shop.
    ASSERT_NE(h.buy(2, "trangtri0"), nullptr);
    // The shop button refuses to open while an object waits.
    h.tap(h.find("btnShop"));
    h.tick(0.1f);
    EXPECT_EQ(h.textsReading("Unfinished set"), 1);
    // Taking the waiting object away lets the shop open again for the second half, which starts
    // with 0 diamonds.
    h.remove();

    h.openShop(4);
    h.tapShopButton(4, "item78");
    EXPECT_EQ(h.textsReading("Not enough diamond"), 1);
    EXPECT_FALSE(h.shop().objShowBuyItem);
}

TEST_F(ShopControllerTest, theItemsBuyCardShowsTheItemAndGoesWithATabChange) {
    h.startAt(10, 5000, 100, 10);
    h.openShop(4);
    h.tapShopButton(4, "item79");
    lark::GameObject* card = h.shop().objShowBuyItem.get();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(h.textOf(card->child(0)->child(0)), "Dynamite");
    auto* sell = card->getComponent<SellItemKho>();
    ASSERT_NE(sell, nullptr);
    EXPECT_TRUE(sell->buyItem);
    EXPECT_EQ(sell->idvp, 79);
    // Two dynamites for the diamonds into the warehouse.
    int before = h.prefs().getVpKho(79);
    // One press raises the amount from one to two, and the next call buys, so stock grows by 2 and
    // diamonds fall by twice giamua.
    sell->btnCongClick();
    sell->btnCellClick();
    h.tick(0.1f);
    EXPECT_EQ(h.prefs().getVpKho(79), before + 2);
    EXPECT_EQ(h.prefs().getDiamod(), 10 - 2 * h.hub().item(79)->giamua);

    // A fresh card is opened because the purchase above is finished with the first one; the tab
    // change alone must then remove it.
    h.openShop(4);
    h.tapShopButton(4, "item79");
    ASSERT_TRUE(h.shop().objShowBuyItem);
    h.tap(h.find("CanvasDialog/PanelShop/panel/tab0"));
    h.tick(0.1f);
    EXPECT_FALSE(h.shop().objShowBuyItem);
}

TEST_F(ShopControllerTest, thePetHouseOpensTheShopOnThePetsTab) {
    h.startAt(10, 5000);
    h.tap(h.find("nhapets"));
    h.tick(0.2f);
    EXPECT_NE(h.find("CanvasDialog/PanelShop"), nullptr);
    EXPECT_EQ(h.shop().idTabOdl, 1);
    EXPECT_NE(h.find("CanvasDialog/PanelShop/panel/tabScroll1"), nullptr);
    // The first tab's scroll must not be found, which shows that the shop did not open on its
    // usual tab and switch later.
    EXPECT_EQ(h.find("CanvasDialog/PanelShop/panel/tabScroll0"), nullptr);
}

}  // namespace
}  // namespace lm
