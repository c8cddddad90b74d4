/*
 * Drives the loading, menu and closing scenes as far as the farm's first frame, checking what is
 * on screen, which ads and links are asked for, and when a scene changes or the game quits. The
 * fixture hands its recording services to the engine before the scenes are registered; tests then
 * act through the harness and read the recorders. Delays are checked from both sides, just before
 * and just after they end. MenuLinks and Until hold static state, which outlasts a single test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Analytics.h"
#include "engine/platform/LinkService.h"
#include "engine/platform/TestAdNetwork.h"
#include "engine/store/TempDir.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/MenuLinks.h"
#include "game/core/Until.h"
#include "game/scenes/GameScenes.h"
#include "support/Harness.h"

namespace lm {
namespace {

// The scenes around the farm, driven as a player would, with a test ad network and a link recorder.
class SceneFlow : public ::testing::Test {
protected:
    void SetUp() override {
        auto ads = std::make_unique<lark::TestAdNetwork>();
        // The raw pointer is taken before the move, because the engine owns the network afterwards
        // and the tests still need to read its calls.
        net = ads.get();
        h.engine().setAds(std::move(ads));
        auto links = std::make_unique<lark::RecordingLinkService>();
        opened = links.get();
        h.engine().setLinks(std::move(links));
        h.engine().setAnalytics(std::make_unique<lark::Analytics>(dir.path()));
        // A fixed language keeps the texts compared below independent of the machine's own.
        h.engine().clock().setLanguageOverride("en");
        GameOptions options;
        first = registerGameScenes(h.engine().scenes(), options);
    }
    void menu() {
        // A failed ASSERT here leaves only this helper: the test is marked as failed but carries
        // on after the call.
        ASSERT_TRUE(h.loadScene("MainMenu"));
        h.frame();
    }
    // An object that cannot be found counts as not shown, and so does one whose parent is
    // inactive.
    bool shown(const std::string& name) {
        lark::GameObject* g = h.find(name);
        return g && g->activeInHierarchy();
    }
    // Gives the whole log as one string, or an empty one if the file cannot be opened.
    std::string analyticsLog() {
        std::ifstream in(dir.path() + "/analytics.log");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    lark::Harness h;
    lark::test::TempDir dir;
    // Both pointers are borrowed from the engine, so they hold only while it keeps these services.
    lark::TestAdNetwork* net = nullptr;
    lark::RecordingLinkService* opened = nullptr;
    std::string first;
};

TEST_F(SceneFlow, theProgramStartsAtTheLoadingBarWhichFillsThenOpensTheMenu) {
    EXPECT_EQ(first, "Loading");
    ASSERT_TRUE(h.loadScene(first));
    struct Step {
        int frames;
        const char* text;
    };
    const Step steps[] = {{1, "1%"}, {37, "37%"}, {50, "50%"}, {96, "96%"}, {98, "100%"}, {100, "100%"}};
    int done = 0;
    for (const Step& s : steps) {
        // The frame numbers count from the scene's start, so each step runs just the difference:
        // 36 more frames from 1 to 37.
        while (done < s.frames) {
            h.frame();
            ++done;
        }
        EXPECT_EQ(h.textOf("txtLoading"), s.text) << "after " << s.frames << " frames";
    }
    // 100 frames at 60 per second are about 1.7 s; the menu follows 0.3 s after them.
    h.tick(0.25f);
    // 0.25 s is still inside the 0.3 s wait; the next 0.1 s makes 0.35 s and passes it.
    EXPECT_EQ(h.scene().name(), "Loading");
    h.tick(0.1f);
    EXPECT_EQ(h.scene().name(), "MainMenu");
}

TEST_F(SceneFlow, theMenuAsksForAnInterstitialAndShowsTheBannerAndTheStoredCoins) {
    // The coins are stored before the scene loads, so its first frame can already show them.
    h.store().setInt("coin", 1234);
    menu();
    EXPECT_EQ(net->count("interstitial"), 1);
    EXPECT_EQ(net->count("banner"), 1);
    EXPECT_EQ(h.textOf("CanvasMenu/wallet/coins"), "1234");
    EXPECT_TRUE(shown("panelIn"));
    h.tick(2.05f);
    EXPECT_FALSE(shown("panelIn"));
}

TEST_F(SceneFlow, playSendsTheEventHidesTheBannerAndLoadsTheFarm) {
    menu();
    // Drops what the menu asked for when it opened, so that index 0 is the first call caused by
    // the tap.
    net->calls.clear();
    h.tap("CanvasMenu/Mianpanel/btnPlay");
    // Must stop the test when it fails, as the next lines index the first two calls.
    ASSERT_GE(net->calls.size(), 2u);
    EXPECT_EQ(net->calls[0], "interstitial");
    EXPECT_EQ(net->calls[1], "hideBanner");
    EXPECT_EQ(net->count("destroyBanner"), 1) << "the loading panel takes the banner away";
    EXPECT_TRUE(shown("loading"));
    EXPECT_NE(analyticsLog().find("Play Button"), std::string::npos);
    h.tick(0.15f);
    EXPECT_EQ(h.scene().name(), "MainMenu");
    h.tick(0.1f);
    EXPECT_EQ(h.scene().name(), "GamePlay");
    h.frame();
    EXPECT_EQ(net->calls.back(), "destroyBanner") << "the farm takes the banner away at its start";
}

// No store page exists yet: the two store links are not offered, and the privacy text is read in the game,
// in the player's language, without anything being opened outside it.
TEST_F(SceneFlow, withoutStorePagesOnlyPrivacyIsOfferedAndItReadsInsideTheGame) {
    struct Case {
        const char* lang;
        const char* title;
        const char* saysLocal;  // words of the text that say nothing leaves the computer
    };
    for (const Case& c : {Case{"en", "Privacy", "never leaves your computer"},
                          Case{"vi", "Quyền riêng tư", "không bao giờ rời khỏi máy"}}) {
        // Set before the menu is loaded again, so each pass reads a scene built in its own
        // language.
        h.engine().clock().setLanguageOverride(c.lang);
        menu();
        EXPECT_FALSE(shown("CanvasMenu/Mianpanel/btnMoregames")) << c.lang;
        EXPECT_FALSE(shown("CanvasMenu/Mianpanel/btnRate")) << c.lang;
        ASSERT_TRUE(shown("CanvasMenu/Mianpanel/btnPrivacy")) << c.lang;
        h.tap("CanvasMenu/Mianpanel/btnPrivacy");
        h.frame();
        // The message is only evaluated when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(opened->opened.empty()) << c.lang << ": " << opened->opened.front();
        ASSERT_TRUE(shown("CanvasMenu/Privacypanel")) << c.lang;
        EXPECT_FALSE(shown("CanvasMenu/Mianpanel")) << c.lang;
        EXPECT_EQ(h.textOf("CanvasMenu/Privacypanel/title"), c.title);
        std::string words = h.textOf("CanvasMenu/Privacypanel/txtPrivacy");
        EXPECT_NE(words.find(c.saysLocal), std::string::npos) << c.lang << ": " << words;
        EXPECT_NE(words.find("analytics.log"), std::string::npos) << c.lang << ": " << words;
        h.tap("CanvasMenu/Privacypanel/btnClose");
        h.frame();
        EXPECT_FALSE(shown("CanvasMenu/Privacypanel")) << c.lang;
        EXPECT_TRUE(shown("CanvasMenu/Mianpanel")) << c.lang;
    }
}

// Once the game has its store pages, their buttons come back and open them.
TEST_F(SceneFlow, aStoreLinkWithAnAddressIsOfferedAndOpensIt) {
    // The addresses have to be there before the menu loads, because without them its two buttons
    // are hidden.
    MenuLinks::moreGames = "https://example.org/games";
    MenuLinks::rateUs = "https://example.org/rate";
    menu();
    h.tap("CanvasMenu/Mianpanel/btnMoregames");
    h.tap("CanvasMenu/Mianpanel/btnRate");
    // The addresses are static, so they are emptied again for the tests that expect no store
    // links.
    MenuLinks::moreGames.clear();
    MenuLinks::rateUs.clear();
    EXPECT_EQ(opened->opened,
              (std::vector<std::string>{"https://example.org/games", "https://example.org/rate"}));
}

TEST_F(SceneFlow, exitAsksAndQuitsOnYesOrComesBackOnNo) {
    menu();
    // Without this the interstitial the menu asked for on opening would be counted too, giving 2.
    net->calls.clear();
    h.tap("CanvasMenu/Mianpanel/btnExit");
    EXPECT_EQ(net->count("interstitial"), 1);
    EXPECT_TRUE(shown("Exitpanel"));
    EXPECT_FALSE(shown("Mianpanel"));
    h.tap("CanvasMenu/Exitpanel/btnNo");
    EXPECT_FALSE(shown("Exitpanel"));
    EXPECT_TRUE(shown("Mianpanel"));
    EXPECT_FALSE(h.engine().quitRequested());
    // The dialog is opened a second time after No, which also shows that the menu's buttons work
    // again.
    h.tap("CanvasMenu/Mianpanel/btnExit");
    h.tap("CanvasMenu/Exitpanel/btnYes");
    EXPECT_TRUE(h.engine().quitRequested());
}

TEST_F(SceneFlow, theBackKeyOpensTheQuitDialogAndNoLeavesTheFlagClear) {
    menu();
    h.holdBack(0.05f);
    EXPECT_TRUE(shown("dialogExit"));
    EXPECT_TRUE(Until::showPanel);
    h.tap("CanvasMenu/dialogExit/btnNo");
    EXPECT_FALSE(shown("dialogExit"));
    EXPECT_FALSE(Until::showPanel) << "left set, the farm would start with its world frozen";
}

TEST_F(SceneFlow, theBackKeyWaitsWhileTheMenusInterstitialIsUp) {
    // Set before the menu loads, since the interstitial that has to stay up is requested at that
    // moment.
    net->keepInterstitials = true;
    menu();
    ASSERT_TRUE(net->showing()) << "the menu asks for an interstitial when it is created";
    h.holdBack(0.05f);
    EXPECT_FALSE(shown("dialogExit"));
    EXPECT_FALSE(Until::showPanel);
    net->closeInterstitial();
    h.holdBack(0.05f);
    EXPECT_TRUE(shown("dialogExit"));
}

TEST_F(SceneFlow, settingsOpenFromTheMenuAndStoreTheVolume) {
    menu();
    h.tap("CanvasMenu/Mianpanel/btnSetting");
    EXPECT_TRUE(shown("Settinpanel"));
    EXPECT_FALSE(shown("Mianpanel"));
    h.find("CanvasMenu/Settinpanel/sldMusic")->getComponent<lark::Slider>()->setValue(0.25f);
    // The fallback of -1 differs from the volume set, so a key that was never written fails the
    // check.
    EXPECT_FLOAT_EQ(h.store().getFloat("volumemusic", -1), 0.25f);
    h.tap("CanvasMenu/Settinpanel/btnClose");
    EXPECT_TRUE(shown("Mianpanel"));
}

TEST_F(SceneFlow, theClosingSceneThanksAsksForAnInterstitialAndQuitsAfterThreeSeconds) {
    ASSERT_TRUE(h.loadScene("Thank"));
    h.frame();
    EXPECT_EQ(net->count("interstitial"), 1);
    EXPECT_EQ(h.textOf("CanvasThank/txtThank"), "Thank You!");
    // With the frame already run this comes to about 2.92 s, short of three; 0.15 s more makes
    // about 3.07 s.
    h.tick(2.9f);
    EXPECT_FALSE(h.engine().quitRequested());
    h.tick(0.15f);
    EXPECT_TRUE(h.engine().quitRequested());
}

}  // namespace
}  // namespace lm
