#pragma once
#include <string>
#include <vector>

#include "game/content/ItemOrder.h"

namespace lm {

// One achievement: its title, rewards, icon and the items to gather.
struct Thanhtich {
    std::string nameV;                  // Vietnamese title
    std::string nameE;                  // English title
    int exp = 0;                        // experience reward
    int diamod = 0;                     // diamond reward
    int gem = 0;                        // gem reward
    std::string icon;                   // picture
    std::vector<ItemOrder> itemOrders;  // the goals: items and quantities to gather
};

}  // namespace lm
