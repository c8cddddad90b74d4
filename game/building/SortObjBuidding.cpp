/*
 * Refreshes the listed unlock buttons and puts them on screen in rising unlock level each time the
 * object is enabled.
 */
#include "game/building/SortObjBuidding.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/building/UnlockItem.h"

namespace lm {

void SortObjBuidding::onEnable() {
    sort();
}

void SortObjBuidding::sort() {
    std::vector<UnlockItem*> items;
    for (auto& h : count)
        if (UnlockItem* u = h.get()) {
            // Refreshing comes before sorting because it can change `levelUnlock`, the sort key.
            u->refresh();
            items.push_back(u);
        }
    std::stable_sort(items.begin(), items.end(),
                     [](UnlockItem* a, UnlockItem* b) { return a->levelUnlock < b->levelUnlock; });
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->gameObject()->setSiblingIndex(static_cast<int>(i));
}

}  // namespace lm
