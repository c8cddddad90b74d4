/*
 * Synthesises the samples on the first request, then fits them to the clip's stated length.
 */
#include "engine/audio/AudioClip.h"

namespace lark {

const std::vector<float>& AudioClip::samples() const {
    if (!made_) {
        made_ = true;
        if (synth_) samples_ = synth_();
        samples_.resize(static_cast<size_t>(seconds_ * sampleRate), 0.0f);
    }
    return samples_;
}

}  // namespace lark
