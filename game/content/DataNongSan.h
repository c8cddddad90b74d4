#pragma once
#include <vector>

#include "game/content/NongSan.h"

namespace lm {

// The item catalogue as the hub holds it: the index of a record is its item id.
struct DataNongSan {
    std::vector<NongSan> data;
};

}  // namespace lm
