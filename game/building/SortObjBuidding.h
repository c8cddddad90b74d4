#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lm {

class UnlockItem;

// Orders a shop tab's buttons by the level that unlocks them, each time the tab is shown.
class SortObjBuidding : public lark::Behaviour {
public:
    std::vector<lark::Handle<UnlockItem>> count;

    void onEnable() override;
    void sort();
};

}  // namespace lm
