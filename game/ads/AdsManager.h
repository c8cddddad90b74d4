#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lm {

// The advertising manager of a scene: passes the game's banner, interstitial and rewarded-video requests to
// the program's ad network, and hands a completed rewarded video to the reward handlers.
class AdsManager : public lark::Behaviour {
public:
    static inline lark::Handle<AdsManager> Instance;

    // Raised after RewardManager was told, for the handlers that listen to the completion.
    std::vector<std::function<void()>> OnUserEarnedReward;

    void awake() override;
    void onDestroy() override;

    void RequestBanner_top();
    void desbanner();
    void DestoryBanner();
    void ShowInterstialAds();
    // Bound to the video buttons, after their id setter.
    void ShowRewardedAds();
    // An interstitial or a rewarded video covers the game: the game's own keys wait for it.
    static bool adShowing();

private:
    void onRewardedCompleted();
};

}  // namespace lm
