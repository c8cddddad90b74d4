/*
 * Adds a listener for sound 22 to the object's button once; if no button is found the flag stays
 * false, so a later enable tries again.
 */
#include "game/ui/BtnClickPlaySound.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ui/SoundController.h"

namespace lm {

void BtnClickPlaySound::onEnable() {
    if (subscribed_) return;
    if (auto* button = gameObject()->getComponent<lark::Button>()) {
        button->addListener([] { SoundController::play(22); });
        subscribed_ = true;
    }
}

}  // namespace lm
