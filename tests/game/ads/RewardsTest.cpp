/*
 * Plays rewarded videos and interstitials through a test ad network and checks what they leave in
 * the store and on the farm's buttons. A reward is chosen first, by a tapped button or by writing
 * an id into a handler; AdsManager then shows the video, and the grant comes when the test network
 * reports it finished. Two handlers take ids, and the same number means different things to them:
 * 1 adds 5 to "Diamod" in RewardManager but sets "Channuoi1" in rewardconttroler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/FarmHarness.h"
#include "engine/platform/TestAdNetwork.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/IdSetter.h"
#include "game/ads/IdSetter1.h"
#include "game/ads/MyAdvertisement.h"
#include "game/ads/RewardManager.h"
#include "game/ads/UnlockPanel.h"
#include "game/ads/rewardconttroler.h"
#include "game/core/Until.h"
#include "game/field/InstaneHatgiong.h"
#include "game/scenes/AdsScene.h"

namespace lm {
namespace {

using test::FarmHarness;

// Tests call start() first: until then net is null and no farm is running. The engine owns the ad
// network, and net is a borrowed pointer to it.
class Rewards : public ::testing::Test {
protected:
    void start(bool tutorialDone = true, int level = 1) {
        auto ads = std::make_unique<lark::TestAdNetwork>();
        net = ads.get();
        h.engine().setAds(std::move(ads));
        h.engine().clock().setLanguageOverride("en");
        if (tutorialDone) h.confirmedTutorial(level, 0);
        h.startFarm();
        // Past the start curtain, which takes every touch for 1.1 s.
        h.tick(1.2f);
    }
    // The player's way: a video button, then the video to its end.
    void watch(lark::GameObject* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy());
        h.tap(button);
        ASSERT_TRUE(net->videoShowing());
        net->completeRewarded();
    }
    void complete(int rewardId) {
        RewardManager::Instance->_ID = rewardId;
        AdsManager::Instance->ShowRewardedAds();
        net->completeRewarded();
    }
    // Opens the seed bar of plot kind 0, 1 or 2 and returns a child of its content by index.
    // Until::tagOdat is left set to that plot's tag. The child index is the slot plus one, so slot
    // 3 is child 4.
    lark::GameObject* seedButton(int bar, int index) {
        Until::tagOdat = bar == 0 ? "odat" : bar == 1 ? "odat2" : "odat3";
        h.hub()._showBarshopcaytrong(Until::tagOdat, true);
        h.frame();
        return h.hub().barHatgiong[bar]->find("viewport/content")->child(index);
    }

    FarmHarness h;
    lark::TestAdNetwork* net = nullptr;
};

TEST_F(Rewards, currencyVideosAddTheirAmountToTheStoredBalance) {
    start();
    struct Case {
        int id;
        const char* key;
        int amount;
    };
    const Case cases[] = {{0, "coin", 500},  {21, "coin", 500}, {1, "Diamod", 5},
                          {22, "Diamod", 5}, {2, "gem", 10},    {23, "gem", 10}};
    for (const Case& c : cases) {
        // Read again for each id, as earlier cases have already raised the same balance: ids 0 and
        // 21 both add 500 coins.
        int before = h.store().getInt(c.key);
        complete(c.id);
        EXPECT_EQ(h.store().getInt(c.key), before + c.amount) << "id " << c.id;
    }
}

TEST_F(Rewards, theGiftDialogGrantsOnlyAWatchedVideoAndOnlyOnce) {
    start();
    h.tick(2);  // the gameplay buttons come 3 s after the start
    h.tap("btnVideoGift");
    h.tick(0.1f);
    lark::GameObject* gift = h.hub().dialog[AdsScene::giftDialog].get();
    ASSERT_TRUE(gift->activeSelf());
    lark::GameObject* coins = gift->find("panel/coin/rewardedbutton");
    int before = h.store().getInt("coin");
    h.tap(coins);
    net->skipRewarded();
    EXPECT_EQ(h.store().getInt("coin"), before) << "a skipped video grants nothing";
    watch(coins);
    EXPECT_EQ(h.store().getInt("coin"), before + 500);
    // The finished video above has used up the choice, so this one has no id to grant.
    AdsManager::Instance->ShowRewardedAds();
    net->completeRewarded();
    EXPECT_EQ(h.store().getInt("coin"), before + 500) << "a video without a chosen reward grants nothing";
}

TEST_F(Rewards, aCropSlotOpensAtOnceAndStaysOpenAfterARestart) {
    start(true, 1);
    lark::GameObject* seed = seedButton(1, 4);  // crop panel 1, slot 3: reward id 13
    lark::GameObject* lock = seed->child(2);
    ASSERT_TRUE(lock->activeSelf()) << "locked by its level";
    EXPECT_TRUE(seed->getComponent<InstaneHatgiong>()->locked());
    watch(seed->find("rewardedbutton"));
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_TRUE(seed->child(1)->activeSelf()) << "the seed shows its face at once";
    EXPECT_FALSE(seed->find("rewardedbutton")->activeSelf());
    EXPECT_EQ(h.store().getInt("Item4"), 1);

    // Loading the scene replaces its objects, so the seed is looked up again instead of using the
    // old pointers.
    ASSERT_TRUE(h.loadScene("GamePlay"));
    h.frame();
    seed = seedButton(1, 4);
    EXPECT_FALSE(seed->child(2)->activeSelf());
    EXPECT_FALSE(seed->getComponent<InstaneHatgiong>()->locked());
    EXPECT_TRUE(seedButton(1, 5)->child(2)->activeSelf()) << "only the watched slot opened";
}

TEST_F(Rewards, theFarmHandlerOpensSlotsByIdEvenBeforeItsPanelExists) {
    start();
    struct Case {
        int id;
        const char* flag;
    };
    const Case cases[] = {{1, "Channuoi1"}, {6, "Nhamay1"},  {16, "Nhamaysua5"},
                          {21, "Lonuong5"}, {25, "Douong4"}, {27, "thomay1"}};
    for (const Case& c : cases) {
        rewardconttroler::Instance->_ID = c.id;
        AdsManager::Instance->ShowRewardedAds();
        net->completeRewarded();
        EXPECT_EQ(h.store().getInt(c.flag), 1) << "id " << c.id;
    }
}

TEST_F(Rewards, id26GrantsNothing) {
    start();
    // The entry count shows a new key but not a changed value, so the coins are compared as well.
    auto before = h.store().entries().size();
    int coins = h.store().getInt("coin");
    rewardconttroler::Instance->_ID = 26;
    AdsManager::Instance->ShowRewardedAds();
    net->completeRewarded();
    complete(26);
    EXPECT_EQ(h.store().entries().size(), before);
    EXPECT_EQ(h.store().getInt("coin"), coins);
}

TEST_F(Rewards, oneVideoGrantsOnlyTheLastChosenReward) {
    start();
    lark::GameObject* obj = h.scene().createObject("buttons");
    auto* factory = obj->addComponent<IdSetter1>();
    factory->ID = 6;
    auto* coin = obj->addComponent<IdSetter>();
    coin->ID = 0;
    // Both choices are made before one video. The coin is chosen last, so it must pay 500 and the
    // earlier factory choice must be dropped, though it belongs to the other handler.
    factory->GetId();
    coin->GetId();
    int before = h.store().getInt("coin");
    AdsManager::Instance->ShowRewardedAds();
    net->completeRewarded();
    EXPECT_EQ(h.store().getInt("coin"), before + 500);
    EXPECT_EQ(h.store().getInt("Nhamay1"), 0);
}

TEST_F(Rewards, levelTwoAsksTheManagerOnlyAndLevelThreeAlsoTheInterstitialEntry) {
    start(true, 1);
    int entry = 0;
    // The callback holds a reference to the local entry, so the real one is put back before the
    // test returns.
    Until::interstitialRequest = [&] { ++entry; };
    // Drops the calls recorded during the start, so the counts below cover the level-ups alone.
    net->calls.clear();
    h.hub().LevelUp(1);
    EXPECT_EQ(h.prefs().getLevel(), 2);
    EXPECT_EQ(entry, 0);
    EXPECT_EQ(net->count("interstitial"), 1);
    h.hub().LevelUp(2);
    EXPECT_EQ(h.prefs().getLevel(), 3);
    EXPECT_EQ(entry, 1);
    EXPECT_EQ(net->count("interstitial"), 2);
    Until::interstitialRequest = &MyAdvertisement::ShowFullNormal;
}

TEST_F(Rewards, theCropPanelsVideoButtonsStayHiddenDuringTheTutorial) {
    start(false);
    ASSERT_TRUE(h.prefs().checkHuongdan());
    h.hub()._showBarshopcaytrong("odat", true);
    h.frame();
    int buttons = 0;
    std::vector<IdSetter*> setters;
    h.scene().forEach([&](lark::GameObject& g) {
        if (auto* b = g.getComponent<IdSetter>()) setters.push_back(b);
    });
    for (auto* b : setters) {
        // Other setters may sit on buttons of the same name; ids 4 to 9 are the first crop panel's
        // six slots.
        if (b->gameObject()->name() != "rewardedbutton" || b->ID < 4 || b->ID > 9) continue;
        ++buttons;
        EXPECT_FALSE(b->gameObject()->activeSelf()) << "reward id " << b->ID;
    }
    // Without this count the test would pass when no button was found.
    EXPECT_EQ(buttons, 6);
}

// The back key belongs to an advert while it covers the farm: no exit dialog opens beneath it.
TEST_F(Rewards, theBackKeyDoesNothingWhileAVideoOrAnInterstitialPlays) {
    start(true, 3);
    lark::GameObject* exit = h.hub().dialog[10].get();
    AdsManager::Instance->ShowRewardedAds();
    ASSERT_TRUE(net->videoShowing());
    h.holdBack(0.1f);
    EXPECT_FALSE(exit->activeSelf());
    EXPECT_FALSE(Until::showPanel);
    net->skipRewarded();
    // Keeps the interstitial on screen until closeInterstitial, so the back key can be pressed
    // while it is up.
    net->keepInterstitials = true;
    AdsManager::Instance->ShowInterstialAds();
    h.holdBack(0.1f);
    EXPECT_FALSE(exit->activeSelf());
    net->closeInterstitial();
    // With the adverts gone the same press opens the dialog, which shows that the earlier presses
    // were held back by the adverts.
    h.holdBack(0.1f);
    EXPECT_TRUE(exit->activeSelf());
}

// Each range's first and last id opens that panel's first and last slot, and nothing beside it.
TEST_F(Rewards, eachCropRangesFirstAndLastIdOpensItsOwnSlot) {
    start();
    struct Case {
        int id;
        const char* panel;
        int bar, slot;
    };
    // The slot is the id minus the first id of its range: 9 - 4 = 5, and 20 - 16 = 4.
    const Case cases[] = {{4, "panelcaytrong", 0, 0},   {9, "panelcaytrong", 0, 5},
                          {10, "panelcaytrong1", 1, 0}, {15, "panelcaytrong1", 1, 5},
                          {16, "panelcaytrong2", 2, 0}, {20, "panelcaytrong2", 2, 4}};
    std::vector<std::string> flags;
    for (const char* panel : {"panelcaytrong", "panelcaytrong1", "panelcaytrong2"})
        for (int slot = 0; slot < 6; ++slot) flags.push_back(UnlockPanel::flagKey(panel, slot));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Cleared before the scene loads, so that the panels start with their slots shut and the
        // former case leaves nothing open.
        for (const std::string& f : flags) h.store().setInt(f, 0);
        ASSERT_TRUE(h.loadScene("GamePlay"));
        h.frame();
        complete(c.id);
        std::string opened = UnlockPanel::flagKey(c.panel, c.slot);
        for (const std::string& f : flags) EXPECT_EQ(h.store().getInt(f), f == opened ? 1 : 0) << f;
        // Where the bar has a seed in that slot, it shows no lock, and its neighbour still does.
        if (lark::GameObject* seed = seedButton(c.bar, c.slot + 1)) {
            EXPECT_FALSE(seed->child(2)->activeSelf());
            // The neighbour is the slot before, or the one after for slot 0: slot 5 is child 6 and
            // is compared with child 5, slot 0 is child 1 and is compared with child 2.
            lark::GameObject* other = seedButton(c.bar, c.slot == 0 ? 2 : c.slot);
            ASSERT_NE(other, nullptr);
            EXPECT_TRUE(other->child(2)->activeSelf());
        }
    }
}

}  // namespace
}  // namespace lm
