#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/content/ItemIdConstants.h"
#include "game/content/ItemOrder.h"
#include "game/content/NongSan.h"
#include "game/trade/ListOrder.h"

namespace lark {
class KeyValueStore;
class Random;
}  // namespace lark

namespace lm {

// The order board's rules, with no scene objects in them: the six orders kept in the store ("order" + o and
// its lines), how they are drawn for the player's level, read and priced against the stock, when one is
// ready, and what a delivery or a finish with diamonds pays and takes.
class OrderBoard {
public:
    static constexpr int orderCount = 6;
    static constexpr int maxOrderLines = 5;
    // The generator never asks for more than 11 of an item; a stored line beyond this is damage, read as
    // this.
    static constexpr int maxOrderQuantity = 999;
    // The order givers, Vietnamese and English, by index.
    static const std::vector<std::string> listNameV;
    static const std::vector<std::string> listNameE;

    // What finishing or delivering an order moves: paid to the player, and taken from the stock.
    struct Payment {
        int coint = 0;
        int exp = 0;
        int kcFinist = 0;
        std::vector<ItemOrder> taken;
    };

    OrderBoard(lark::KeyValueStore& store, const std::vector<NongSan>& catalogue, const ItemIdConstants& ids,
               lark::Random& random);

    std::vector<int> listIdvp;  // the items a new order may ask for at the stored level

    void newListOrder();
    void newOrder(int pos);
    std::vector<ListOrder> getListOrder();
    void newListIdvp();
    int getIdVpOrder();
    int getSlItemOrder() const;
    int getSoluongVPorder() const;
    int getSoluongVPThucan() const;
    int getCointOrder(const std::vector<ItemOrder>& itemOrders) const;
    int getExpOrder(const std::vector<ItemOrder>& itemOrders);
    int getKchoanthanhOrder(const std::vector<ItemOrder>& itemOrders) const;
    bool checkLap(const ItemOrder& itemOrder, const std::vector<ItemOrder>& list) const;

    // The stock covers every line of the order (an order without lines is never ready).
    bool ready(const ListOrder& order) const;
    // What a delivery or a finish pays and takes is booked by the caller's wallet (which may raise the
    // level), before the order is drawn anew at the level that booking leaves.
    using Book = std::function<void(const Payment&)>;
    // Delivers order pos as read: refused (false) when the stock no longer covers it.
    bool deliver(int pos, const ListOrder& order, const Book& book);
    // Finishes order pos with diamonds: refused when diamondsHeld is short; every line is taken as far as it
    // is held.
    bool finish(int pos, const ListOrder& order, int diamondsHeld, const Book& book);

private:
    int level() const;
    int held(int idvp) const;
    const NongSan* record(int id) const;
    int draw(int a, int b);

    lark::KeyValueStore& store_;
    const std::vector<NongSan>& catalogue_;
    ItemIdConstants ids_;
    lark::Random& random_;
};

}  // namespace lm
