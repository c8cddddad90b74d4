#pragma once

namespace lm {

// An item id with a quantity: one line of an order, a recipe's material or an achievement's goal.
struct ItemOrder {
    int idVatphams = 0;
    int soluong = 0;
};

}  // namespace lm
