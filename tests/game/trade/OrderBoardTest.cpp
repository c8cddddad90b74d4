/*
 * Checks how OrderBoard draws, reads, prices, delivers and finishes orders, using an in-memory
 * store and an eight-item catalogue. Orders, stock and level live in the store under string keys,
 * so a test writes those keys and then builds a board over them. Delivering or finishing hands a
 * Payment to a callback, which stands for the booking, and the order is replaced once that has
 * run.
 */
#include "game/trade/OrderBoard.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "engine/store/MemoryStore.h"

namespace lm {
namespace {

// The board's rules on a store and a small catalogue of their own: no scene, no hub.
class OrderRules : public ::testing::Test {
protected:
    // Must be declared before store, whose initializer takes a reference to it; members are
    // constructed in declaration order.
    std::ostringstream log;
    lark::MemoryStore store{log};
    // The fixed seed makes the drawn orders repeat from run to run.
    lark::Random random{7};
    std::vector<NongSan> catalogue;
    ItemIdConstants ids;

    void SetUp() override {
        // Items 0-3 crops, 4 a feed, 5 the watering can, 6 the saw (special items start there).
        for (int id = 0; id < 8; ++id) {
            NongSan n;
            n.nameE = "item" + std::to_string(id);
            n.giaban = 5 + id;
            n.kcpt = 3;
            // The fixture's level is 5, so item 3 stays locked until a test raises the level to
            // 10.
            n.levelUnlock = id == 3 ? 10 : 1;
            catalogue.push_back(n);
        }
        ids.idStarTA = ids.idEndTA = 4;
        ids.idBinhtuoinuoc = 5;
        ids.idCua = 6;
        store.setInt("level", 5);
    }
    OrderBoard board() { return OrderBoard(store, catalogue, ids, random); }
    // Writes an order in the stored key format. Lines count from 1 and follow the order number, so
    // the first line of order 2 is "order_idvp21" and "order_soluong21". An exp of 0 leaves the
    // experience to be fixed at the first read.
    void setOrder(int o, const std::vector<ItemOrder>& lines, int exp = 10) {
        store.setInt("order" + std::to_string(o), static_cast<int>(lines.size()));
        for (std::size_t j = 0; j < lines.size(); ++j) {
            std::string n = std::to_string(o) + std::to_string(j + 1);
            store.setInt("order_idvp" + n, lines[j].idVatphams);
            store.setInt("order_soluong" + n, lines[j].soluong);
        }
        store.setInt("order_exp" + std::to_string(o), exp);
    }
};

TEST_F(OrderRules, newOrdersAskOnlyForUnlockedItemsBelowTheSawAndNeverTheWateringCan) {
    OrderBoard b = board();
    for (int round = 0; round < 200; ++round) {
        b.newListOrder();
        for (const ListOrder& o : b.getListOrder())
            for (const ItemOrder& l : o.itemOrders) {
                ASSERT_LT(l.idVatphams, ids.idCua);
                ASSERT_NE(l.idVatphams, ids.idBinhtuoinuoc);
                ASSERT_NE(l.idVatphams, 3) << "unlocked only at level 10";
                ASSERT_GE(l.soluong, 1);
            }
    }
}

// Hand-edited or damaged quantities are bounded where they are read: coins, experience and the diamond
// price stay plain sums of the bounded lines instead of wrapping past the 32-bit edge.
TEST_F(OrderRules, hugeStoredQuantitiesAreBoundedWhereReadAndPriceWithoutOverflow) {
    catalogue[2].giaban = 34;
    catalogue[2].kcpt = 4;
    // Unbounded, 34 * 100000000 would be 3400000000, beyond the 32-bit maximum of 2147483647. The
    // expected coins are price times quantity plus 2 for the line, and with no stock the diamond
    // price covers the whole quantity.
    for (int huge : {2147483647, 100000000}) {
        SCOPED_TRACE(huge);
        setOrder(0, {{2, huge}}, 0);
        std::vector<ListOrder> read = board().getListOrder();
        ASSERT_EQ(read[0].itemOrders.size(), 1u);
        EXPECT_EQ(read[0].itemOrders[0].soluong, OrderBoard::maxOrderQuantity);
        EXPECT_EQ(read[0].coint, 34 * OrderBoard::maxOrderQuantity + 2);
        EXPECT_EQ(read[0].kcFinist, 4 * OrderBoard::maxOrderQuantity);
        EXPECT_GT(read[0].exp, 0);
    }
}

TEST_F(OrderRules, readyOnlyWhenTheStockCoversEveryLine) {
    struct Case {
        int held0, held1;
        bool ready;
    };
    // The order needs 2 and 3. Exact stock is enough, while a shortage in either line alone makes
    // the order not ready.
    const Case cases[] = {{2, 3, true}, {5, 9, true}, {1, 3, false}, {2, 2, false}, {0, 0, false}};
    setOrder(0, {{0, 2}, {1, 3}});
    for (const Case& c : cases) {
        store.setInt("vpkho0", c.held0);
        store.setInt("vpkho1", c.held1);
        OrderBoard b = board();
        EXPECT_EQ(b.ready(b.getListOrder()[0]), c.ready) << c.held0 << " " << c.held1;
    }
    // An order without lines has nothing uncovered, yet it must not count as ready.
    ListOrder empty;
    EXPECT_FALSE(board().ready(empty));
}

TEST_F(OrderRules, aDeliveryIsBookedBeforeTheOrderIsDrawnAgainAtTheLevelTheBookingLeaves) {
    setOrder(2, {{0, 2}});
    store.setInt("vpkho0", 2);
    store.setInt("level", 9);
    OrderBoard b = board();
    ListOrder order = b.getListOrder()[2];
    int booked = 0;
    EXPECT_TRUE(b.deliver(2, order, [&](const OrderBoard::Payment& paid) {
        ++booked;
        EXPECT_EQ(paid.coint, order.coint);
        EXPECT_EQ(paid.exp, order.exp);
        EXPECT_EQ(paid.kcFinist, 0);
        ASSERT_EQ(paid.taken.size(), 1u);
        EXPECT_EQ(paid.taken[0].soluong, 2);
        // The payment raises the level: the next order may ask for what level 10 opens.
        store.setInt("level", 10);
    }));
    EXPECT_EQ(booked, 1);
    EXPECT_EQ(store.getInt("order_exp2"), 0) << "the replacement fixes its experience at its first read";
    // The same board object, built at level 9, must now draw by the level in the store. Item 3 may
    // turn up in any draw, so slot 2 is redrawn up to 300 times until it does.
    bool sawLevelTenItem = false;
    for (int round = 0; round < 300 && !sawLevelTenItem; ++round) {
        b.newOrder(2);
        for (int j = 1; j <= store.getInt("order2"); ++j)
            sawLevelTenItem |= store.getInt("order_idvp2" + std::to_string(j)) == 3;
    }
    EXPECT_TRUE(sawLevelTenItem);
}

TEST_F(OrderRules, refusedDeliveriesAndFinishesBookNothingAndKeepTheOrder) {
    setOrder(1, {{0, 4}});
    store.setInt("vpkho0", 1);
    OrderBoard b = board();
    ListOrder order = b.getListOrder()[1];
    // Three of the four units are missing at 3 diamonds each, giving 9. A budget of 8 is therefore
    // refused below and exactly 9 is accepted.
    ASSERT_EQ(order.kcFinist, 9);
    int booked = 0;
    auto book = [&](const OrderBoard::Payment&) { ++booked; };
    EXPECT_FALSE(b.deliver(1, order, book));
    EXPECT_FALSE(b.finish(1, order, 8, book));
    // Slot 7 does not exist on the board, so the finish is refused however many diamonds are
    // offered.
    EXPECT_FALSE(b.finish(7, order, 100, book));
    EXPECT_EQ(booked, 0);
    EXPECT_EQ(store.getInt("order_soluong11"), 4);
    EXPECT_TRUE(b.finish(1, order, 9, [&](const OrderBoard::Payment& paid) {
        ++booked;
        EXPECT_EQ(paid.kcFinist, 9);
        ASSERT_EQ(paid.taken.size(), 1u);
        // The payment names the full line of 4 although one unit is held; limiting it to the stock
        // is left to the booking.
        EXPECT_EQ(paid.taken[0].soluong, 4) << "the line is taken as far as it is held";
    }));
    EXPECT_EQ(booked, 1);
}

}  // namespace
}  // namespace lm
