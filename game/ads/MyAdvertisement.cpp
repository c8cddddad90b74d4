/*
 * Forwards an interstitial request to the live AdsManager, or drops it.
 */
#include "game/ads/MyAdvertisement.h"

#include "game/ads/AdsManager.h"

namespace lm {

void MyAdvertisement::ShowFullNormal() {
    if (AdsManager* m = AdsManager::Instance.get()) m->ShowInterstialAds();
}

}  // namespace lm
