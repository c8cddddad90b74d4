#pragma once
#include <string>

namespace lm {

// One slot of the seven-day reward row.
struct DailyReward {
    int slot = 0;      // slot in the row of seven
    std::string kind;  // "coint", "diamod" or "gem"
    int amount = 0;    // how much
};

}  // namespace lm
