/*
 * Removes the advert banner when the panel is enabled and again at start, if an AdsManager exists.
 */
#include "game/menu/loadings.h"

#include "engine/core/GameObject.h"
#include "game/ads/AdsManager.h"

namespace lm {

void loadings::onEnable() {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->DestoryBanner();
}

void loadings::start() {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->desbanner();
}

}  // namespace lm
