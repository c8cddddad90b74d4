#pragma once
#include <string>

namespace lm {

// One fixed panel label: the English text as authored and its Vietnamese translation.
struct LabelEntry {
    std::string en;  // English text (the key)
    std::string vi;  // Vietnamese text
};

}  // namespace lm
