#pragma once
#include <string>
#include <vector>

#include "game/content/ItemOrder.h"

namespace lm {

// One order as the board shows it: the giver, what it pays, what finishing it now costs, and its lines.
struct ListOrder {
    std::string nameOrderV, nameOrderE;
    int idNameOrder = 0;  // index of the giver, for the giver's picture
    int coint = 0;
    int exp = 0;
    int kcFinist = 0;
    std::vector<ItemOrder> itemOrders;
};

}  // namespace lm
