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

// Grants the livestock and factory panels' slots by the id its video button stored.
class rewardconttroler : public lark::Behaviour {
public:
    static inline lark::Handle<rewardconttroler> Instance;

    int _ID = RewardManager::none;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

    void OnEndRewardedAds();
};

// On a video button: tells RewardManager which reward the player chose.
class IdSetter : public lark::Behaviour {
public:
    int ID = 0;
    void GetId();
};

// On a video button: tells rewardconttroler which reward the player chose.
class IdSetter1 : public lark::Behaviour {
public:
    int ID = 0;
    void GetId();
};

}  // namespace lm
