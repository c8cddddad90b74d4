/*
 * Runs HouseAdNetwork inside a Harness and checks which ad surfaces stand under AdsOverlay and
 * when reward callbacks fire. Ticks move the time on, and taps on objects found by path close or
 * skip an ad. The fixture asks for house cards, so banners and interstitials show; the first test
 * uses the default network, which only logs those calls but still plays rewarded videos.
 */
#include <gtest/gtest.h>

#include "engine/platform/HouseAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/Harness.h"

namespace lark {
namespace {

class HouseAds : public ::testing::Test {
protected:
    void SetUp() override {
        h.build([](Scene&) {});
    }
    GameObject* find(const std::string& path) { return h.find(path); }
    // Declared before the network, so it is built first and destroyed last.
    Harness h;
    HouseAdNetwork ads{HouseAdNetwork::Cards::House};
};

TEST(DesktopAds, noBannerOrInterstitialCoversTheGameButEveryCallIsLogged) {
    Harness h;
    int tapped = 0;
    // The button shows whether an ad took the tap: if a surface lay over it, tapped would stay 0.
    h.build([&](Scene& s) {
        GameObject* root = s.createObject("ui");
        root->setLayer(5);
        root->addComponent<Canvas>(Canvas::RenderMode::ScreenSpace, "Canvas", 0);
        RectTransform::of(*root).sizeDelta = Canvas::referenceSize();
        GameObject* b = s.createObject("button", root);
        b->setLayer(5);
        RectTransform::of(*b).sizeDelta = {300, 200};
        b->addComponent<Image>()->raycastTarget = true;
        b->addComponent<Button>()->addListener([&] { ++tapped; });
    });
    HouseAdNetwork ads;
    ads.requestBanner();
    ads.showInterstitial();
    h.frame();
    EXPECT_FALSE(ads.bannerShowing());
    EXPECT_FALSE(ads.interstitialShowing());
    h.tap("ui/button");
    EXPECT_EQ(tapped, 1) << "nothing lies over the game";
    // Hiding and destroying a banner that never showed does no more than add to the log.
    ads.hideBanner();
    ads.destroyBanner();

    int granted = 0;
    ads.showRewarded([&] { ++granted; });
    h.frame();
    EXPECT_TRUE(ads.videoShowing()) << "a video the player asked for still plays";
    ASSERT_NE(h.find("AdsOverlay/houseVideo/skip"), nullptr);
    // The extra tenth of a second carries the clock clearly past the end of the video.
    h.tick(HouseAdNetwork::videoSeconds + 0.1f);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(ads.calls(), (std::vector<std::string>{"banner", "interstitial", "hideBanner", "destroyBanner",
                                                     "rewarded"}));
}

TEST_F(HouseAds, theBannerShowsHidesAndGoes) {
    ads.requestBanner();
    h.frame();
    EXPECT_TRUE(ads.bannerShowing());
    ads.hideBanner();
    // No frame runs between the call and this check: hiding, and showing again below, take effect
    // at once.
    EXPECT_FALSE(ads.bannerShowing());
    ads.requestBanner();
    EXPECT_TRUE(ads.bannerShowing());
    ads.destroyBanner();
    // The banner's object is looked for only after a frame, so its removal may wait until then.
    h.frame();
    EXPECT_EQ(find("AdsOverlay/houseBanner"), nullptr);
}

TEST_F(HouseAds, anInterstitialClosesOnlyAfterTwoSecondsAndTheNextWaitsItsTurn) {
    ads.showInterstitial();
    h.frame();
    ASSERT_TRUE(ads.interstitialShowing());
    h.tick(1.9f);
    EXPECT_EQ(find("AdsOverlay/houseInterstitial/card/close"), nullptr) << "not closable yet";
    // 1.9 s was too early for the close button; 0.15 s more makes 2.05 s, just past the two
    // seconds.
    h.tick(0.15f);
    GameObject* close = find("AdsOverlay/houseInterstitial/card/close");
    ASSERT_NE(close, nullptr);
    h.tap(close);
    h.frame();
    EXPECT_FALSE(ads.interstitialShowing());
    ads.showInterstitial();
    EXPECT_FALSE(ads.interstitialShowing()) << "one so soon after the last is not ready";
    // A full gap from here is long enough whether the count began when the last one opened or when
    // it closed.
    h.tick(HouseAdNetwork::interstitialGap);
    ads.showInterstitial();
    EXPECT_TRUE(ads.interstitialShowing());
}

TEST_F(HouseAds, aRewardedVideoCallsBackOnlyWhenItRanToItsEnd) {
    int granted = 0;
    ads.showRewarded([&] { ++granted; });
    // Adding 100 rather than 1 makes a wrongly kept callback show up in the total, which must end
    // at 1.
    ads.showRewarded([&] { granted += 100; });  // a second tap while it plays
    h.tick(4.9f);
    EXPECT_EQ(granted, 0);
    EXPECT_TRUE(ads.videoShowing());
    // 4.9 s and 0.15 s make 5.05 s, so the video must end between those two checks.
    h.tick(0.15f);
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(ads.videoShowing());

    ads.showRewarded([&] { ++granted; });
    h.tick(1);
    h.tap(find("AdsOverlay/houseVideo/skip"));
    // With the second before the skip this makes 6 s, beyond the video's length, so a timer still
    // running after the skip would have granted a reward.
    h.tick(5);
    EXPECT_EQ(granted, 1) << "a skipped video grants nothing";
    EXPECT_FALSE(ads.videoShowing());
}

TEST_F(HouseAds, itsSurfacesOutliveASceneChange) {
    int granted = 0;
    h.registerScene("next", [](Scene&) {});
    ads.showRewarded([&] { ++granted; });
    h.frame();
    // The scene changes while the video plays. Had the video gone with the old scene, the callback
    // would never come and granted would stay 0.
    ASSERT_TRUE(h.loadScene("next"));
    h.tick(5.1f);
    EXPECT_EQ(granted, 1);
}

}  // namespace
}  // namespace lark
