/*
 * Maps reward ids to panel slots and back. A video button stores an id in _ID, the callback added
 * in start runs OnEndRewardedAds on completion, and the id's range in farmSlots picks the slot to
 * unlock.
 */
#include "game/ads/rewardconttroler.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "game/ads/AdsManager.h"
#include "game/ads/RewardManager.h"
#include "game/ads/UnlockPanel.h"

namespace lm {

namespace {

struct SlotRange {
    int first, last;
    const char* panel;
};

// Reward ids that open slots: id first..last opens slots 0.. of the panel.
constexpr SlotRange farmSlots[] = {{1, 5, "channuoipanel"},    {6, 11, "Nhamaypanel"},
                                   {12, 16, "NhamaySuapanel"}, {17, 21, "LonuongPanel"},
                                   {22, 25, "NhamayDouong"},   {27, 29, "NhamayThomay"}};

}  // namespace

// "Nhamaypanel" slot 2 gives 6 + 2 = 8; "LonuongPanel" slot 5 gives -1, as ids 17 to 21 cover only
// slots 0 to 4.
int rewardconttroler::rewardId(const std::string& panel, int slot) {
    for (const SlotRange& r : farmSlots)
        if (panel == r.panel && slot >= 0 && slot <= r.last - r.first) return r.first + slot;
    return -1;
}

void rewardconttroler::awake() {
    Instance = this;
}

void rewardconttroler::start() {
    // The ad network tells RewardManager directly; this handler listens to the same completion.
    if (AdsManager* m = AdsManager::Instance.get())
        m->OnUserEarnedReward.push_back([self = lark::Handle<rewardconttroler>(this)] {
            // The callback stays in the manager's list after this object dies, so it checks a
            // handle first.
            if (self) self->OnEndRewardedAds();
        });
}

void rewardconttroler::onDestroy() {
    if (Instance == this) Instance.reset();
}

void rewardconttroler::describe(nlohmann::json& out) const {
    out["_ID"] = _ID;
}

void rewardconttroler::OnEndRewardedAds() {
    int id = _ID;
    _ID = RewardManager::none;
    if (id == 1) std::clog << "s;s;s\n";
    for (const SlotRange& r : farmSlots)
        if (id >= r.first && id <= r.last) UnlockPanel::unlock(r.panel, id - r.first);
}

}  // namespace lm
