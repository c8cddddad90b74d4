#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lm {

// Grants what a completed rewarded video earned: currency, the building-button unlock or a slot of one of
// the three crop panels, by the id its video button stored.
class RewardManager : public lark::Behaviour {
public:
    static inline lark::Handle<RewardManager> Instance;
    // No reward chosen: a completion without a video button's id grants nothing.
    static constexpr int none = -1;

    int _ID = none;

    void awake() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

    void OnEndRewardedAds();
};

}  // namespace lm
