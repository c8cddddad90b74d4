#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/platform/TestAdNetwork.h"
#include "engine/ui/Button.h"
#include "game/ads/watchvideo.h"
#include "game/building/BuildingHarness.h"

namespace lm::test {
namespace {

// The shop's video button (reward id 3): a watched video lifts the second building button's lock for the
// rest of the scene.
TEST(ShopVideoUnlock, aWatchedVideoOpensTheLockedHenhouseUntilTheNextStart) {
    BuildingHarness h;
    auto ads = std::make_unique<lark::TestAdNetwork>();
    lark::TestAdNetwork* net = ads.get();
    h.engine().setAds(std::move(ads));
    h.startAt(5, 5000, 100);
    // One henhouse bought: the next copy waits for a later level.
    ASSERT_NE(h.place(0, "1.chuongga", {0.8f, 0.0f}), nullptr);
    h.openShop(0);
    watchvideo* unlock = watchvideo::instance.get();
    ASSERT_NE(unlock, nullptr);
    lark::GameObject* henhouse = unlock->buildbutton[1].get();
    ASSERT_EQ(henhouse->name(), "btn1.chuongga");
    ASSERT_TRUE(henhouse->child(2)->activeSelf()) << "locked by its next level";
    h.frame();
    lark::GameObject* video = unlock->rewardedbutn[0].get();
    ASSERT_TRUE(video->activeInHierarchy());
    // As the shop's own buttons, one scrolled out of the tab's view is clicked as the scrolled view allows.
    lark::Vec2 view = h.screenOf(henhouse->parent()->parent());
    if (std::abs(h.screenOf(video).x - view.x) < 450)
        h.tap(video);
    else
        video->getComponent<lark::Button>()->click();
    ASSERT_TRUE(net->videoShowing());
    net->completeRewarded();
    h.frame();
    EXPECT_FALSE(henhouse->child(2)->activeSelf());
    EXPECT_FALSE(video->activeSelf());
    int coins = h.prefs().getCoin();
    h.tapShopButton(0, "1.chuongga");
    EXPECT_NE(h.hub().objInstance.get(), nullptr) << "the opened button sells a second henhouse";
    h.remove();
    EXPECT_EQ(h.prefs().getCoin(), coins);

    h.restart();
    h.openShop(0);
    EXPECT_TRUE(watchvideo::instance->buildbutton[1]->child(2)->activeSelf()) << "nothing was stored";
}

}  // namespace
}  // namespace lm::test
