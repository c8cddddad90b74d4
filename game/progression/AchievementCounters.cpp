/*
 * Answers every question from the store and the table, keeping no tallies of its own.
 */
#include "game/progression/AchievementCounters.h"

#include <algorithm>

#include "game/save/PlayerPrefsController.h"

namespace lm {

using Prefs = PlayerPrefsController;

int AchievementCounters::total(int id) const {
    if (!known(id)) return 0;
    int t = 0;
    for (const ItemOrder& line : table_[id].itemOrders) t += line.soluong;
    return t;
}

// Each line is capped, so a surplus of one item cannot cover another. Lines of 10 and 5 with
// tallies of 30 and 2 give 10 + 2 = 12 out of 15.
int AchievementCounters::progress(int id) const {
    if (!known(id)) return 0;
    int got = 0;
    for (const ItemOrder& line : table_[id].itemOrders)
        got += std::min(line.soluong, Prefs::vpThanhtichIn(store_, line.idVatphams));
    return got;
}

bool AchievementCounters::complete(int id) const {
    int t = total(id);
    // An unknown id or an achievement without lines totals 0 and must not count as complete.
    return t > 0 && progress(id) >= t;
}

bool AchievementCounters::claimed(int id) const {
    return known(id) && Prefs::thanhtichIn(store_, id) == 1;
}

bool AchievementCounters::claim(int id) {
    if (!known(id) || claimed(id) || !complete(id)) return false;
    Prefs::nhanThanhtich(store_, id, 1);
    return true;
}

bool AchievementCounters::newCycleIfDone() {
    int n = static_cast<int>(table_.size());
    // An empty table would otherwise pass the check below and clear the tallies on every call.
    if (n == 0) return false;
    for (int id = 0; id < n; ++id)
        if (!claimed(id)) return false;
    for (int id = 0; id < n; ++id) Prefs::nhanThanhtich(store_, id, 0);
    for (int item = 0; item < catalogueSize_; ++item) Prefs::removeVpThanhtich(store_, item);
    return true;
}

}  // namespace lm
