/*
 * Reads the sound setting once, in awake, and schedules the destruction of its whole object there.
 */
#include "game/ui/DestroyEffect.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/core/Until.h"

namespace lm {

void DestroyEffect::awake() {
    if (!Until::onSound && soundEff) soundEff->mute = true;
    lark::destroy(gameObject(), lifetime);
}

}  // namespace lm
