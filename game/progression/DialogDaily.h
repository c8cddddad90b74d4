#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lark {
class Button;
class GameObject;
}  // namespace lark

namespace lm {

// The daily reward: a row of seven slots, one claimable per calendar day, coins, diamonds or gems by slot.
class DialogDaily : public lark::Behaviour {
public:
    std::vector<lark::Handle<lark::Button>> arBtnDaily;   // the seven slot buttons, in slot order
    std::vector<lark::Handle<lark::GameObject>> arClaim;  // each slot's "Claim" badge, shown on today's
    std::vector<int> rewardDay;                           // the amount of each slot
    int day = 0, month = 0, year = 0;                     // the local date taken when the dialog started

    void start() override;
    void onEnable() override;
    void describe(nlohmann::json& out) const override;

    void btnDailyClick(int id);
    // The currency of a slot: "coint", "diamod" or "gem".
    static const char* kindOf(int slot);

private:
    void prepareButtons();
    bool started_ = false;
};

}  // namespace lm
