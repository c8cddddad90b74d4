/*
 * Drives the factory dialog as a player would: tapping a factory, buying queue slots, dragging
 * recipes onto the head or a slot, and reading the card and the locks. The fixture fills the store
 * and starts the game; each scene test then places a factory, opens its panel with a tap and
 * checks both what the panel shows and what was stored. Ticks between the steps let dialogs close
 * and countdowns run, so the order of tap, tick and check matters. The last test needs no scene
 * and checks the loaded content for every factory kind the game has a panel for.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Until.h"
#include "game/production/ItemMakeSp.h"
#include "game/production/LoadDialogNhamay.h"
#include "game/production/NhamayControll.h"
#include "game/production/ProductionHarness.h"

namespace lm::test {

namespace {

constexpr int wheat = 0, corn = 1, carrot = 2, chickenFeed = 19, pigFeed = 20;

class LoadDialogNhamayTest : public ::testing::Test, public ProductionHarness {
protected:
    void SetUp() override {
        prepare(10, 500);
        store().setInt("Diamod", 20);
        start();
    }
};

TEST_F(LoadDialogNhamayTest, SlotsCostTwoThreeAndSevenAndBelongToOneFactory) {
    NhamayControll* a = placeFactory("maythucan", 0, {1.0f, -0.6f});
    NhamayControll* b = placeFactory("maythucan", 1, {3.6f, -0.6f});
    tapFactory(a);
    ASSERT_TRUE(dialog(3)->activeSelf());
    EXPECT_TRUE(slotLocked(a, 0));
    EXPECT_FALSE(slot(a, 1)->activeSelf());
    EXPECT_FALSE(slot(a, 2)->activeSelf());
    int diamonds = 20;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Buying slot k is what brings slot k + 1 into view: slots 1 and 2 were hidden before the
        // loop, so this fails if a purchase does not reveal the next one.
        ASSERT_TRUE(slot(a, k)->activeSelf());
        clickButton(slot(a, k));
        ASSERT_TRUE(dialog(6)->activeSelf());
        int price = LoadDialogNhamay::slotPrices[k];
        EXPECT_EQ(textOf(dialog(6)->find("panel/price/txt")), std::to_string(price));
        clickButton(dialog(6)->find("panel/btnYes"));
        // The purchase dialog needs this time to close; the checks below expect it gone while the
        // factory dialog behind it stays.
        tick(0.6f);
        diamonds -= price;
        EXPECT_EQ(prefs().getDiamod(), diamonds);
        EXPECT_FALSE(dialog(6)->activeSelf());
        EXPECT_TRUE(dialog(3)->activeSelf()) << "the factory dialog stays open";
        EXPECT_TRUE(Until::showPanel);
        EXPECT_FALSE(slotLocked(a, k));
        EXPECT_TRUE(dropOn(slot(a, k)));
        EXPECT_EQ(storedInt("themosxmaythucan0" + std::to_string(k)), 1);
    }
    // The loop takes its prices from slotPrices, so this line ties their sum to fixed numbers: 20
    // - 2 - 3 - 7 = 8.
    EXPECT_EQ(diamonds, 20 - 2 - 3 - 7);
    closeDialogs();
    // The other feed mill has its own slots, all still locked.
    tapFactory(b);
    ASSERT_TRUE(dialog(3)->activeSelf());
    EXPECT_TRUE(slotLocked(b, 0));
    EXPECT_FALSE(dropOn(slot(b, 0)));
    EXPECT_FALSE(slot(b, 1)->activeSelf());
}

TEST_F(LoadDialogNhamayTest, TooFewDiamondsKeepTheSlotLockedAndTheDialogOpen) {
    // One diamond is just short of the first slot's price of 2.
    store().setInt("Diamod", 1);
    NhamayControll* a = placeFactory("maythucan", 0);
    tapFactory(a);
    clickButton(slot(a, 0));
    clickButton(dialog(6)->find("panel/btnYes"));
    tick(0.6f);
    EXPECT_TRUE(dialog(6)->activeSelf());
    EXPECT_TRUE(slotLocked(a, 0));
    EXPECT_EQ(prefs().getDiamod(), 1);
    EXPECT_EQ(textsReading("Not enough diamod"), 1);
}

TEST_F(LoadDialogNhamayTest, DraggingARecipeOntoTheIdleHeadQueuesItAndTakesTheMaterials) {
    // One chicken feed takes 2 wheat, so the stock runs 5, 3 after the first drop and 1 after the
    // second. Adding 4 brings it back to 5, where it must stay when the last drop is refused.
    prefs().addKho(wheat, 5);
    NhamayControll* a = placeFactory("maythucan", 0);
    tapFactory(a);
    dragRecipe(chickenFeed, panel(a)->itemDangsx.get());
    EXPECT_EQ(queue("maythucan", 0), std::vector<int>{chickenFeed});
    EXPECT_EQ(stock(wheat), 3);
    EXPECT_TRUE(a->countdownRunning());
    EXPECT_TRUE(panel(a)->icon->gameObject()->activeSelf());
    tick(1.1f);
    EXPECT_EQ(textOf(panel(a)->txtTime->gameObject()), "01:59");
    // Buy slot 0 and queue a second one there; it shows in the slot.
    clickButton(slot(a, 0));
    clickButton(dialog(6)->find("panel/btnYes"));
    tick(0.7f);
    dragRecipe(chickenFeed, slot(a, 0));
    EXPECT_EQ(queue("maythucan", 0), (std::vector<int>{chickenFeed, chickenFeed}));
    // Child 0 of a slot is the picture of the queued good, child 1 its lock. A filled slot also
    // switches its collider off, so it takes no second good.
    EXPECT_TRUE(slot(a, 0)->child(0)->activeSelf());
    EXPECT_FALSE(dropOn(slot(a, 0)));
    EXPECT_EQ(stock(wheat), 1);
    // Nothing is taken for a drop on the occupied head.
    prefs().addKho(wheat, 4);
    // With 5 wheat in stock there is enough for another feed, so the refusal can come only from
    // the occupied head.
    dragRecipe(chickenFeed, panel(a)->itemDangsx.get());
    EXPECT_EQ(queue("maythucan", 0).size(), 2u);
    EXPECT_EQ(stock(wheat), 5);
}

TEST_F(LoadDialogNhamayTest, ShortMaterialsTintTheProductAndWarnOnce) {
    prefs().addKho(corn, 2);  // pig feed needs 2 corn and 1 carrot
    NhamayControll* a = placeFactory("maythucan", 0);
    tapFactory(a);
    lark::GameObject* btn = find("recipe" + std::to_string(pigFeed));
    ASSERT_NE(btn, nullptr);
    lark::Vec2 from = worldAt(btn);
    lark::Vec2 head = worldAt(panel(a)->itemDangsx.get());
    // The drag is done by hand instead of with dragRecipe, because the product's tint has to be
    // read while the pointer is still down.
    press(from);
    tick(0.1f);
    move(from + lark::Vec2{0, 0.9f});
    tick(0.1f);
    lark::GameObject* product = findWithTag("objMake");
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->getComponent<lark::SpriteRenderer>()->color, lark::Color::hex(0xFFB3A7FF));
    move(head);
    tick(0.5f);
    // Two positions over the head, half a second each, give a repeated warning the chance to show;
    // the count below must still be 1.
    move(head + lark::Vec2{0.1f, 0});
    tick(0.5f);
    release();
    tick(0.1f);
    EXPECT_EQ(textsReading("Not enough material"), 1);
    EXPECT_TRUE(queue("maythucan", 0).empty());
    // Corn alone would have been enough, yet none of it is taken: a recipe short of one material
    // takes nothing.
    EXPECT_EQ(stock(corn), 2);
    // The card shows the short carrot in red.
    tick(0.6f);
    tap(btn);
    tick(0.1f);
    lark::GameObject* card = panel(a)->info.get();
    ASSERT_NE(card, nullptr);
    // Rows follow the recipe's materials, so item1 is the second one, carrot: txtKho shows the
    // stock and txtSl the amount needed.
    lark::GameObject* carrotRow = card->find("item1");
    EXPECT_EQ(textOf(carrotRow->find("txtKho")), "0");
    EXPECT_EQ(textOf(carrotRow->find("txtSl")), "/1");
    EXPECT_EQ(carrotRow->find("txtKho")->getComponent<lark::Text>()->color, lark::Color::hex(0xFF2929FF));
    EXPECT_EQ(textOf(card->find("txtName")), "Pig feed");
    EXPECT_EQ(textOf(card->find("txtTimept")), "5:00");
}

TEST_F(LoadDialogNhamayTest, RecipesAboveThePlayersLevelStayLocked) {
    NhamayControll* a = placeFactory("maythucan", 0);
    tapFactory(a);
    struct Case {
        int idsp;
        bool locked;
    };
    // Level 10: cow feed opens at 8, sheep feed at 12; one at exactly the level is open.
    store().setInt("level", 8);
    closeDialogs();
    // At level 8 the three recipes cover both sides of the rule: 21 opens at exactly 8 and must be
    // free, while 22 needs 12 and must be locked.
    tapFactory(a);
    for (Case c : {Case{chickenFeed, false}, Case{21, false}, Case{22, true}}) {
        lark::GameObject* btn = find("recipe" + std::to_string(c.idsp));
        ASSERT_NE(btn, nullptr);
        EXPECT_EQ(btn->child(1)->activeSelf(), c.locked) << c.idsp;
    }
    EXPECT_EQ(textOf(find("recipe22")->child(1)->child(0)), "Unlock Level 12");
    // The lock's text keeps clear of the recipe's name, which stays readable under the shade.
    lark::Rect txt = lark::RectTransform::of(*find("recipe22")->child(1)->child(0)).screenRect();
    lark::Rect name = lark::RectTransform::of(*find("recipe22")->child(0)->find("name")).screenRect();
    // No overlap means that one rectangle lies wholly above or below the other; edges that touch
    // are allowed.
    EXPECT_TRUE(txt.y >= name.y + name.height || name.y >= txt.y + txt.height) << "text and name overlap";
}

TEST(ProductionContent, EveryFactoryKindHasAPanelRecipesAndPictures) {
    const ContentLoadResult& r = sharedContent(GameOptions{}.contentDir);
    ASSERT_TRUE(r.ok()) << r.error;
    const GameContent& c = *r.content;
    // Nine kinds and nine flags: with the range check and no panel used twice, each panel from 0
    // to 8 belongs to exactly one kind. The range is asserted before the flag is read, since an
    // index outside it would reach past the vector.
    std::vector<bool> panel(9, false);
    for (const char* tag :
         {"maythucan", "nhamay", "lonuong", "maysua", "douong", "thomay", "nuongthit", "thucong", "daubep"}) {
        SCOPED_TRACE(tag);
        const FactoryKind* kind = c.factory(tag);
        ASSERT_NE(kind, nullptr);
        ASSERT_GE(kind->idPanelNhamay, 0);
        ASSERT_LT(kind->idPanelNhamay, 9);
        EXPECT_FALSE(panel[kind->idPanelNhamay]) << "two kinds share panel " << kind->idPanelNhamay;
        panel[kind->idPanelNhamay] = true;
        EXPECT_GE(kind->recipes.size(), 3u);
        for (const Recipe& rec : kind->recipes) {
            const NongSan& good = c.DataNongSan.at(rec.idsp);
            EXPECT_GT(good.timept, 0) << rec.idsp;
            EXPECT_GE(good.kcpt, 1) << rec.idsp;
            EXPECT_TRUE(c.hasPicture(good.iconMake)) << rec.idsp;
            EXPECT_FALSE(good.nameV.empty());
            EXPECT_FALSE(good.nameE.empty());
            EXPECT_LE(rec.itemNedd.size(), 3u);
            // Worth making: what it sells for covers what its materials sell for.
            int units = rec.idsp >= c.ids.idStarTA && rec.idsp <= c.ids.idEndTA ? 4 : 1;
            // Materials are valued at their own selling price. Goods in the idStarTA to idEndTA
            // range count four times, as one collection yields four of them: a feed selling at 3
            // covers materials worth up to 12.
            int cost = 0;
            for (const ItemOrder& m : rec.itemNedd) cost += c.DataNongSan.at(m.idVatphams).giaban * m.soluong;
            EXPECT_GE(good.giaban * units, cost) << rec.idsp;
        }
        // Stays false when no shop entry has the tag, so a missing entry fails just like a label
        // that translate returns unchanged.
        bool labelled = false;
        for (const ShopEntry& e : c.nhaEntries)
            if (e.tag == tag) labelled = c.translate(e.label) != e.label;
        EXPECT_TRUE(labelled) << "the panel title has a Vietnamese label";
    }
}

}  // namespace

}  // namespace lm::test
