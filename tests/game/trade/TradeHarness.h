#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Text.h"
#include "game/field/FieldHarness.h"
#include "game/trade/KhoController.h"
#include "game/trade/OrderController.h"

namespace lm::test {

// The farm past the tutorial, with helpers to write orders and stock and to open the board and the warehouse.
class TradeHarness : public FieldHarness {
public:
    using Lines = std::vector<std::pair<int, int>>;  // item id, quantity

    void setOrder(int o, const Lines& lines, int exp = 0) {
        store().setInt("order" + std::to_string(o), static_cast<int>(lines.size()));
        for (std::size_t j = 0; j < lines.size(); ++j) {
            std::string n = std::to_string(o) + std::to_string(j + 1);
            store().setInt("order_idvp" + n, lines[j].first);
            store().setInt("order_soluong" + n, lines[j].second);
        }
        store().setInt("order_exp" + std::to_string(o), exp);
    }
    // Every order asks for one unit of the growth pill's neighbour nobody holds: none is ready.
    void unreadyOrders(int item = 5) {
        for (int o = 0; o < 6; ++o) setOrder(o, {{item, 9}}, 10);
    }
    void setStock(int id, int n) { store().setInt("vpkho" + std::to_string(id), n); }

    OrderController& board() { return *OrderController::instance; }
    // The board's rules over this farm; without a hub value() throws, which fails the test alone.
    OrderBoard rules() { return OrderController::rules().value(); }
    KhoController* kho() { return KhoController::instance.get(); }

    void openBoard() {
        tap("bangorder");
        tick(0.4f);
    }
    void openKho() {
        tap("btnKho");
        tick(0.5f);
    }
    lark::GameObject* orderRow(int k) { return board().itemOrders[k].get(); }
    lark::Text* rowText(int k, int child) { return orderRow(k)->child(child)->getComponent<lark::Text>(); }
    std::vector<lark::GameObject*> cells() {
        std::vector<lark::GameObject*> out;
        lark::GameObject* content = kho()->contentKho.get();
        for (int i = 0; i < content->childCount(); ++i)
            if (!content->child(i)->destroying()) out.push_back(content->child(i));
        return out;
    }
};

}  // namespace lm::test
