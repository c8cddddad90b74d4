/*
 * Connects the game to the engine's ad network. awake() registers the instance and hands over the
 * ad texts, the request, show and hide calls forward to the network, and a completed rewarded
 * video returns through onRewardedCompleted(). Without a network the forwarding calls do nothing.
 */
#include "game/ads/AdsManager.h"

#include "engine/core/Engine.h"
#include "engine/platform/AdNetwork.h"
#include "game/ads/RewardManager.h"
#include "game/ads/rewardconttroler.h"
#include "game/core/Until.h"

namespace lm {

namespace {

// Looked up on each call and null without an engine, so callers check it.
lark::AdNetwork* network() {
    lark::Engine* e = lark::Engine::instance();
    return e ? e->ads() : nullptr;
}

}  // namespace

void AdsManager::awake() {
    Instance = this;
    if (lark::AdNetwork* n = network()) {
        lark::AdTexts t;
        // Texts are picked once here; a later language change does not update them through this
        // code.
        t.banner = Until::text("Larkmeadow: nông sản tươi mỗi ngày", "Larkmeadow: fresh crops every day");
        t.interstitialTitle = "Larkmeadow";
        t.interstitialBody = Until::text("Nông trại càng lớn, càng nhiều nhà máy mới. Chăm chỉ lên nhé!",
                                         "New buildings open as your farm grows. Keep farming!");
        t.close = Until::text("Đóng", "Close");
        t.videoTitle = Until::text("Video có thưởng", "Rewarded video");
        t.videoBody = Until::text("Xem hết video để nhận quà", "Your reward comes when the video ends");
        t.skip = Until::text("Bỏ qua", "Skip");
        t.bannerPicture = "wheat";
        t.interstitialPicture = "hud.shop";
        t.videoPicture = "hud.video";
        n->setTexts(t);
    }
}

void AdsManager::onDestroy() {
    // Another manager may have registered since; its entry must survive this one's destruction.
    if (Instance == this) Instance.reset();
}

void AdsManager::RequestBanner_top() {
    if (auto* n = network()) n->requestBanner();
}

void AdsManager::desbanner() {
    if (auto* n = network()) n->hideBanner();
}

void AdsManager::DestoryBanner() {
    if (auto* n = network()) n->destroyBanner();
}

void AdsManager::ShowInterstialAds() {
    if (auto* n = network()) n->showInterstitial();
}

void AdsManager::ShowRewardedAds() {
    auto* n = network();
    if (!n) return;
    // The completion may come after this scene is gone: it looks the manager up again then.
    n->showRewarded([] {
        // With no manager registered by then, the completion is dropped and no reward handler
        // runs.
        if (AdsManager* m = Instance.get()) m->onRewardedCompleted();
    });
}

bool AdsManager::adShowing() {
    lark::AdNetwork* n = network();
    return n && n->showing();
}

void AdsManager::onRewardedCompleted() {
    // The reward manager runs before the listeners.
    if (RewardManager* r = RewardManager::Instance.get()) r->OnEndRewardedAds();
    // Copied so that a listener may change OnUserEarnedReward during the loop.
    auto listeners = OnUserEarnedReward;
    for (auto& l : listeners)
        if (l) l();
}

}  // namespace lm
