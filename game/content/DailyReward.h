#pragma once
#include <string>

namespace lm {

// One slot of the seven-day reward row.
struct DailyReward {
    int slot = 0;
    std::string kind;  // "coint", "diamod" or "gem"
    int amount = 0;
};

}  // namespace lm
