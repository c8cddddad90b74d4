#pragma once
#include <string>
#include <vector>

namespace lm {

// The background tune: one note per beat (0 a rest), looped.
struct MusicDef {
    std::string name;          // clip name
    std::string wave;          // waveform
    float tempo = 96;          // beats per minute
    float volume = 0.35f;      // mix volume
    bool loop = true;          // plays again at its end
    std::vector<float> notes;  // the tune's notes
};

}  // namespace lm
