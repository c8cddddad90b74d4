#include "game/ads/ads.h"

#include "game/ads/AdsManager.h"

namespace lm {

void ads::start() {
    // Built before the scene's manager woke, the first showing asks again once everything is up.
    onEnable();
}

void ads::onEnable() {
    if (AdsManager* m = AdsManager::Instance.get()) m->RequestBanner_top();
}

void ads::onDisable() {
    if (AdsManager* m = AdsManager::Instance.get()) m->desbanner();
}

}  // namespace lm
