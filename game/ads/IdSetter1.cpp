#include "game/ads/IdSetter1.h"

#include "game/ads/RewardManager.h"
#include "game/ads/rewardconttroler.h"

namespace lm {

// Choosing a reward on one handler clears the other's, so one video never grants on both.
void IdSetter1::GetId() {
    if (rewardconttroler* r = rewardconttroler::Instance.get()) r->_ID = ID;
    if (RewardManager* r = RewardManager::Instance.get()) r->_ID = RewardManager::none;
}

}  // namespace lm
