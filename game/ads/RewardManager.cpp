#include "game/ads/RewardManager.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "game/ads/UnlockPanel.h"
#include "game/ads/watchvideo.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

namespace {

// The three currencies a video can pay: the stored key, and the pop-up's kind text.
enum class Currency { Coin, Diamod, Gem };

const char* keyOf(Currency c) {
    return c == Currency::Coin ? "coin" : c == Currency::Diamod ? "Diamod" : "gem";
}

const char* kindTextOf(Currency c) {
    return c == Currency::Coin ? "coint" : c == Currency::Diamod ? "diamod" : "gem";
}

// Currency goes through the facade when the farm has one (which also shows the gain at the screen centre),
// else straight to the stored balance.
void addStored(Currency c, int amount) {
    if (auto* p = PlayerPrefsController::instance.get()) {
        if (c == Currency::Coin)
            p->addCoin(amount);
        else if (c == Currency::Diamod)
            p->addDiamod(amount);
        else
            p->addGem(amount);
        if (Farm* f = farm()) f->showObjAddCGD(Until::centerCamera(), amount, kindTextOf(c), true);
        return;
    }
    if (auto* e = lark::Engine::instance(); e && e->store())
        e->store()->setInt(keyOf(c), e->store()->getInt(keyOf(c), 0) + amount);
}

struct SlotRange {
    int first, last;
    const char* panel;
};

// Reward ids that open slots: id first..last opens slots 0.. of the panel.
constexpr SlotRange cropSlots[] = {
    {4, 9, "panelcaytrong"}, {10, 15, "panelcaytrong1"}, {16, 20, "panelcaytrong2"}};

void unlockCropSlot(int id) {
    for (const SlotRange& r : cropSlots)
        if (id >= r.first && id <= r.last) UnlockPanel::unlock(r.panel, id - r.first);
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
            addStored(Currency::Coin, 500);
            return;
        case 1:
        case 22:
            addStored(Currency::Diamod, 5);
            return;
        case 2:
        case 23:
            addStored(Currency::Gem, 10);
            return;
        case 3:
            if (watchvideo* w = watchvideo::instance.get()) w->unlockBuildButton();
            return;
        default:
            unlockCropSlot(id);
    }
}

}  // namespace lm
