#pragma once
#include <vector>

#include "game/content/Thanhtich.h"

namespace lark {
class KeyValueStore;
}

namespace lm {

// The achievements' rules, with no scene objects in them: the tallies of items gained since the cycle began
// ("vpthanhtich" + item), each achievement's progress against its lines, claiming, and the new cycle once
// every achievement of the table was claimed.
class AchievementCounters {
public:
    AchievementCounters(lark::KeyValueStore& store, const std::vector<Thanhtich>& table, int catalogueSize)
        : store_(store), table_(table), catalogueSize_(catalogueSize) {}

    int total(int id) const;
    // Each line counts up to its own quantity; claiming consumes nothing.
    int progress(int id) const;
    bool complete(int id) const;
    bool claimed(int id) const;
    // Marks a complete, unclaimed achievement claimed: refused (false) otherwise, so it pays once.
    bool claim(int id);
    // When every achievement is claimed, the cycle starts again: every claim flag and the tally of every
    // catalogue item go back to 0. Returns whether it did.
    bool newCycleIfDone();

private:
    bool known(int id) const { return id >= 0 && id < static_cast<int>(table_.size()); }

    lark::KeyValueStore& store_;
    const std::vector<Thanhtich>& table_;
    int catalogueSize_;
};

}  // namespace lm
