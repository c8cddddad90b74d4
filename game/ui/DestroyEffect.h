#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lark {
class AudioSource;
}

namespace lm {

// A one-shot effect that removes itself 2 s after it appears, its sound muted while effects are silenced.
class DestroyEffect : public lark::Behaviour {
public:
    lark::Handle<lark::AudioSource> soundEff;
    static constexpr float lifetime = 2.0f;

    void awake() override;
};

}  // namespace lm
