#include "game/ads/RewardManager.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "game/ads/AdsManager.h"
#include "game/ads/UnlockPanel.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

namespace {

// Currency goes through the facade when the farm has one, else straight to the stored balance.
void addStored(const char* key, int amount) {
    if (auto* p = PlayerPrefsController::instance.get()) {
        std::string k = key;
        if (k == "coin")
            p->addCoin(amount);
        else if (k == "Diamod")
            p->addDiamod(amount);
        else
            p->addGem(amount);
        return;
    }
    if (auto* e = lark::Engine::instance(); e && e->store())
        e->store()->setInt(key, e->store()->getInt(key, 0) + amount);
}

struct SlotRange {
    int first, last;
    const char* panel;
};

// Reward ids that open slots: id first..last opens slots 0.. of the panel.
constexpr SlotRange cropSlots[] = {
    {4, 9, "panelcaytrong"}, {10, 15, "panelcaytrong1"}, {16, 20, "panelcaytrong2"}};
constexpr SlotRange farmSlots[] = {{1, 5, "channuoipanel"},    {6, 11, "Nhamaypanel"},
                                   {12, 16, "NhamaySuapanel"}, {17, 21, "LonuongPanel"},
                                   {22, 25, "NhamayDouong"},   {27, 29, "NhamayThomay"}};

template <std::size_t N>
bool unlockFrom(const SlotRange (&ranges)[N], int id) {
    for (const SlotRange& r : ranges)
        if (id >= r.first && id <= r.last) {
            UnlockPanel::unlock(r.panel, id - r.first);
            return true;
        }
    return false;
}

}  // namespace

void RewardManager::awake() {
    Instance = this;
}

void RewardManager::onDestroy() {
    if (Instance == this) Instance.reset();
}

void RewardManager::describe(nlohmann::json& out) const {
    out["_ID"] = _ID;
}

void RewardManager::OnEndRewardedAds() {
    int id = _ID;
    // One completion grants once.
    _ID = none;
    switch (id) {
        case 0:
        case 21:
            addStored("coin", 500);
            return;
        case 1:
        case 22:
            addStored("Diamod", 5);
            return;
        case 2:
        case 23:
            addStored("gem", 10);
            return;
        case 3:
            if (watchvideo* w = watchvideo::instance.get()) w->unlockBuildButton();
            return;
        default:
            unlockFrom(cropSlots, id);
    }
}

void rewardconttroler::awake() {
    Instance = this;
}

void rewardconttroler::start() {
    // The ad network tells RewardManager directly; this handler listens to the same completion.
    if (AdsManager* m = AdsManager::Instance.get())
        m->OnUserEarnedReward.push_back([self = lark::Handle<rewardconttroler>(this)] {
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
    unlockFrom(farmSlots, id);
}

// Choosing a reward on one handler clears the other's, so one video never grants on both.
void IdSetter::GetId() {
    if (RewardManager* r = RewardManager::Instance.get()) r->_ID = ID;
    if (rewardconttroler* r = rewardconttroler::Instance.get()) r->_ID = RewardManager::none;
}

void IdSetter1::GetId() {
    if (rewardconttroler* r = rewardconttroler::Instance.get()) r->_ID = ID;
    if (RewardManager* r = RewardManager::Instance.get()) r->_ID = RewardManager::none;
}

}  // namespace lm
