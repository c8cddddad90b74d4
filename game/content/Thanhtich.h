#pragma once
#include <string>
#include <vector>

#include "game/content/ItemOrder.h"

namespace lm {

// One achievement: its title, rewards, icon and the items to gather.
struct Thanhtich {
    std::string nameV;
    std::string nameE;
    int exp = 0;
    int diamod = 0;
    int gem = 0;
    std::string icon;
    std::vector<ItemOrder> itemOrders;
};

}  // namespace lm
