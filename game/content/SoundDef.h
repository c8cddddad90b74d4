#pragma once
#include <string>
#include <vector>

namespace lm {

// A sound effect by index with the hints the audio layer synthesises it from.
struct SoundDef {
    int index = 0;
    std::string name;
    std::string use;
    std::string wave;  // "sine", "square", "triangle", "saw" or "noise"
    float freq = 440;
    float freqEnd = 440;  // the pitch glides from freq to freqEnd over each repeat
    float duration = 0.1f;
    float volume = 0.5f;
    int repeat = 1;
    float gap = 0;
    float vibrato = 0;         // Hz, 0 for none
    std::vector<float> notes;  // when set: one tone of duration per note instead of the glide
};

}  // namespace lm
