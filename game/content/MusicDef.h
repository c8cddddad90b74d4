#pragma once
#include <string>
#include <vector>

namespace lm {

// The background tune: one note per beat (0 a rest), looped.
struct MusicDef {
    std::string name;
    std::string wave;
    float tempo = 96;
    float volume = 0.35f;
    bool loop = true;
    std::vector<float> notes;
};

}  // namespace lm
