#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lm {

// Grants the livestock and factory panels' slots by the id its video button stored.
class rewardconttroler : public lark::Behaviour {
public:
    static inline lark::Handle<rewardconttroler> Instance;

    int _ID = -1;  // no reward chosen

    void awake() override;
    void start() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

    void OnEndRewardedAds();

    // The reward id that opens slot `slot` of the named panel, or -1 when no video opens it.
    static int rewardId(const std::string& panel, int slot);
};

}  // namespace lm
