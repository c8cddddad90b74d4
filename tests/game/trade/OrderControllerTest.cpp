/*
 * Plays the order board in the running game: saved orders, stock and level are written first, the
 * scene starts, and taps or direct calls then select, deliver and finish orders. OrderController
 * keeps a read copy in listOrders along with the ready markers, and refreshes them on
 * checkOrder(), on its five-second recheck and after a refused delivery. Tests therefore compare
 * three places that can differ for a while: the store, that copy and the texts on screen. A
 * separate table test checks the sizes of drawn orders level by level.
 */
#include "game/trade/OrderController.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/FarmHarness.h"
#include "game/trade/TradeHarness.h"

namespace lm {
namespace {

using test::TradeHarness;

TEST(OrderFirstRun, theFirstBoardOffersOneDeliverableOrderOfOneWheat) {
    test::FarmHarness h;
    h.startFarm();
    h.tick(0.5f);
    auto& board = *OrderController::instance;
    ASSERT_EQ(board.listOrders.size(), 6u);
    ASSERT_EQ(board.listOrders[0].itemOrders.size(), 1u);
    EXPECT_EQ(board.listOrders[0].itemOrders[0].idVatphams, 0);
    EXPECT_EQ(board.listOrders[0].itemOrders[0].soluong, 1);
    EXPECT_EQ(h.store().getInt("order0"), 1);
    EXPECT_TRUE(board.arBtnOrder[0]->activeSelf());
    // The other five orders exist in the list, but their buttons are hidden at the start of the
    // game.
    for (int o = 1; o < 6; ++o) EXPECT_FALSE(board.arBtnOrder[o]->activeSelf()) << o;
    EXPECT_TRUE(board.readyShown(0));
    EXPECT_TRUE(board.arTick[0]->child(0)->activeSelf());
    // The tutorial runs: the reminder button stays hidden.
    EXPECT_FALSE(board.btnCompleteOrder->activeSelf());
}

// Level, line bound N, quantity bound Q, feed bound F.
struct LevelBounds {
    // The bounds are exclusive, with a floor of 1. At level 6 (3, 6, 3) an order has 1 or 2 lines,
    // ordinary quantities run from 1 to 5 and feed from 1 to 2. At level 1 the line bound of 1
    // still gives one line.
    int level, n, q, f;
};

class OrderLevelTable : public ::testing::TestWithParam<LevelBounds> {};

TEST_P(OrderLevelTable, linesAndQuantitiesStayInsideTheLevelsBoundsAndReachThem) {
    LevelBounds b = GetParam();
    TradeHarness h;
    h.prepare(b.level, 500);
    h.start();
    OrderBoard p = h.rules();
    GameManagerControll& hub = h.hub();
    EXPECT_EQ(p.getSlItemOrder(), b.n);
    EXPECT_EQ(p.getSoluongVPorder(), b.q);
    EXPECT_EQ(p.getSoluongVPThucan(), b.f);
    int maxLines = 0, maxQ = 0, maxF = 0;
    // The limits are checked on each draw, and the maxima collected here show afterwards that the
    // top values really occur. It takes many draws for a rare top value to turn up.
    for (int draw = 0; draw < 400; ++draw) {
        p.newOrder(0);
        int lines = h.store().getInt("order0");
        ASSERT_GE(lines, 1);
        ASSERT_LE(lines, std::max(1, b.n - 1));
        maxLines = std::max(maxLines, lines);
        for (int j = 1; j <= lines; ++j) {
            int id = h.store().getInt("order_idvp0" + std::to_string(j));
            int q = h.store().getInt("order_soluong0" + std::to_string(j));
            ASSERT_LE(hub.dataNongSan.data[id].levelUnlock, b.level);
            ASSERT_LT(id, hub.idCua);
            ASSERT_NE(id, hub.idBinhtuoinuoc);
            // The feed range includes both ends. Feed has its own, smaller quantity bound from
            // level 2 on, so its maximum is tracked apart from the others.
            bool feed = id >= hub.idStarTA && id <= hub.idEndTA;
            ASSERT_GE(q, 1);
            ASSERT_LE(q, std::max(1, (feed ? b.f : b.q) - 1)) << "item " << id;
            (feed ? maxF : maxQ) = std::max(feed ? maxF : maxQ, q);
        }
    }
    EXPECT_EQ(maxLines, std::max(1, b.n - 1));
    EXPECT_EQ(maxQ, b.q - 1);
    // Below level 3 no feed can be drawn, so maxF stays 0 and there is no top value to reach.
    if (b.level >= 3) {
        EXPECT_EQ(maxF, b.f - 1);  // the first feed unlocks at level 3
    }
}

// Neighbouring rows help to tell the bounds apart: levels 3 and 4 differ in the line bound alone,
// levels 4 and 6 in the two quantity bounds alone.
INSTANTIATE_TEST_SUITE_P(Levels, OrderLevelTable,
                         ::testing::Values(LevelBounds{1, 1, 2, 2}, LevelBounds{2, 1, 4, 2},
                                           LevelBounds{3, 2, 4, 2}, LevelBounds{4, 3, 4, 2},
                                           LevelBounds{6, 3, 6, 3}, LevelBounds{9, 4, 6, 3},
                                           LevelBounds{11, 4, 8, 4}, LevelBounds{14, 5, 8, 4},
                                           LevelBounds{19, 6, 10, 6}, LevelBounds{30, 6, 12, 6}));

class OrderBoardTest : public ::testing::Test {
protected:
    TradeHarness h;

    // Prepares the saved state without starting the scene, so that a test can add its own orders
    // and stock before go(). unreadyOrders() fills the board with orders the stock does not cover;
    // an order that a test wants ready has to be set after this call.
    void start(int level, int coins = 500) {
        h.prepare(level, coins);
        h.unreadyOrders();
    }
    void go() { h.start(); }
    // Returns the hub's live record, so a price changed here counts for later reads. Call it after
    // go(), and have the board read its orders again if listOrders must show the change.
    NongSan& record(int id) { return h.hub().dataNongSan.data[id]; }
};

TEST_F(OrderBoardTest, aRepeatedItemShowsOnceWithItsFirstQuantityAndPaysForThatLineOnly) {
    start(6);
    h.setOrder(0, {{3, 4}, {1, 2}, {3, 7}});
    go();
    record(3).giaban = 5;
    std::vector<ListOrder> board = h.rules().getListOrder();
    ASSERT_EQ(board[0].itemOrders.size(), 2u);
    EXPECT_EQ(board[0].itemOrders[0].idVatphams, 3);
    EXPECT_EQ(board[0].itemOrders[0].soluong, 4);
    // The second line for item 3, with quantity 7, is dropped and not added to the first. Each
    // remaining line pays price times quantity plus 2, which makes a single line of 4 at price 5
    // worth 4 * 5 + 2 = 22.
    EXPECT_EQ(board[0].coint, 4 * 5 + 2 * record(1).giaban + 2 * 2);
    h.setOrder(1, {{3, 4}});
    EXPECT_EQ(h.rules().getListOrder()[1].coint, 22);
}

TEST_F(OrderBoardTest, experienceIsFixedAtTheFirstReadAndKeptAfterwards) {
    start(5);
    go();
    record(12).giaban = 6;
    for (int round = 0; round < 30; ++round) {
        // Storing an experience of 0 makes the next read draw and save a value. For three units at
        // price 6 it lies between 26 and 30, and the second read must return the saved value
        // instead of drawing again.
        h.setOrder(0, {{12, 3}}, 0);
        int e = h.rules().getListOrder()[0].exp;
        ASSERT_GE(e, 26);
        ASSERT_LE(e, 30);
        EXPECT_EQ(h.store().getInt("order_exp0"), e);
        EXPECT_EQ(h.rules().getListOrder()[0].exp, e);
    }
}

TEST_F(OrderBoardTest, finishingCostsOnlyTheMissingUnitsAndTakesWhatIsHeld) {
    start(8, 100);
    h.setOrder(0, {{3, 4}});
    h.setStock(3, 1);
    h.store().setInt("Diamod", 20);
    go();
    // Fixes the diamond price per missing unit so that the sums are known: 4 needed, 1 held, 3 * 3
    // = 9. Of the 20 diamonds 11 are left, and the one held unit is used up.
    record(3).kcpt = 3;
    h.openBoard();
    EXPECT_EQ(h.board().listOrders[0].kcFinist, 9);
    EXPECT_EQ(h.board().idBtnClick, 0);
    EXPECT_TRUE(h.board().btnFinish->activeSelf());
    EXPECT_EQ(h.board().txtKchoanthanh->text, "9");
    int coint = h.board().listOrders[0].coint;
    // Finishing takes two steps: this button only opens the confirmation with the price, and Yes
    // then pays.
    h.tap("btnFinish");
    h.tick(0.1f);
    ASSERT_TRUE(h.board().dialogFinish->activeSelf());
    EXPECT_EQ(h.board().txtDialogFinish->text, "9");
    h.tap(h.board().dialogFinish->find("panel/btnYes"));
    h.tick(0.7f);
    EXPECT_EQ(h.prefs().getDiamod(), 11);
    EXPECT_EQ(h.stock(3), 0);
    // A lower bound only, as the test does not rule out further coins arriving during the 0.7 s.
    EXPECT_GE(h.prefs().getCoin(), 100 + coint);
    EXPECT_FALSE(h.board().dialogFinish->activeSelf());
}

TEST_F(OrderBoardTest, finishingWithTooFewDiamondsSaysSoAndChangesNothing) {
    start(8, 100);
    h.setOrder(0, {{3, 4}});
    h.store().setInt("Diamod", 2);
    go();
    h.openBoard();
    h.board().btnFinishClick();
    h.board().btnYesFinish();
    h.tick(0.1f);
    // The text has to match the screen letter for letter. The board writes "diamod" here, whereas
    // the buy card writes "diamond".
    EXPECT_EQ(h.textsReading("Not enough diamod"), 1);
    EXPECT_EQ(h.prefs().getDiamod(), 2);
    EXPECT_EQ(h.store().getInt("order_idvp01"), 3);
    EXPECT_EQ(h.store().getInt("order_soluong01"), 4);
}

TEST_F(OrderBoardTest, deliveringPaysAndReplacesOnlyThatOrder) {
    start(8, 100);
    h.setOrder(2, {{0, 2}, {1, 1}}, 15);
    h.setStock(0, 5);
    h.setStock(1, 1);
    go();
    // A copy, because the delivery changes the board's own list and the untouched orders are
    // compared with this state later.
    std::vector<ListOrder> before = h.board().listOrders;
    h.openBoard();
    // The first ready order is selected by itself.
    EXPECT_EQ(h.board().idBtnClick, 2);
    int coint = before[2].coint;
    h.tap("btnSend");
    h.tick(0.1f);
    // The order takes 2 of the 5 units of item 0 and the single unit of item 1.
    EXPECT_EQ(h.stock(0), 3);
    EXPECT_EQ(h.stock(1), 0);
    EXPECT_EQ(h.prefs().getCoin(), 100 + coint);
    EXPECT_EQ(h.prefs().getExp(), 15);
    EXPECT_NE(h.find("objSendOrder"), nullptr);
    std::vector<ListOrder> after = h.rules().getListOrder();
    for (int o = 0; o < 6; ++o) {
        if (o == 2) continue;
        ASSERT_EQ(after[o].itemOrders.size(), before[o].itemOrders.size()) << o;
        EXPECT_EQ(after[o].itemOrders[0].idVatphams, before[o].itemOrders[0].idVatphams) << o;
        EXPECT_EQ(after[o].exp, before[o].exp) << o;
    }
    EXPECT_NE(h.store().getInt("order_exp2"), 15);
    // The object for the sent order exists right after the tap and must have removed itself 1.5 s
    // later.
    h.tick(1.4f);
    EXPECT_EQ(h.find("objSendOrder"), nullptr);
}

TEST_F(OrderBoardTest, heldQuantitiesReadRedWhenShortAndWhiteWhenCovered) {
    start(8);
    h.setOrder(0, {{0, 5}, {1, 3}});
    h.setStock(0, 2);
    h.setStock(1, 3);
    go();
    h.openBoard();
    EXPECT_EQ(h.board().idBtnClick, 0);
    // In a row, text 1 is the held quantity and text 2 the needed one with a slash in front. Row 0
    // holds 2 of 5 and reads red; row 1 holds 3 of 3 and reads white, which the green channel
    // tells apart.
    lark::Text* shortHeld = h.rowText(0, 1);
    EXPECT_EQ(shortHeld->text, "2");
    EXPECT_EQ(h.rowText(0, 2)->text, "/5");
    EXPECT_FLOAT_EQ(shortHeld->color.r, 240 / 255.0f);
    EXPECT_FLOAT_EQ(shortHeld->color.g, 0);
    lark::Text* covered = h.rowText(1, 1);
    EXPECT_EQ(covered->text, "3");
    EXPECT_EQ(h.rowText(1, 2)->text, "/3");
    EXPECT_FLOAT_EQ(covered->color.g, 1);
    EXPECT_FALSE(h.orderRow(2)->activeSelf());
}

TEST_F(OrderBoardTest, withNothingReadyTheBoardOpensOnOrderZero) {
    start(8);
    go();
    // A leftover selection, to show that opening the board chooses anew and does not keep the old
    // slip.
    h.board().idBtnClick = 4;
    h.openBoard();
    EXPECT_EQ(h.board().idBtnClick, 0);
    for (int o = 0; o < 6; ++o) EXPECT_FALSE(h.board().readyShown(o));
    EXPECT_FALSE(h.board().btnCompleteOrder->activeSelf());
}

TEST_F(OrderBoardTest, theCircusNeverGivesAnOrder) {
    start(8);
    go();
    std::set<int> seen;
    for (int read = 0; read < 200; ++read) {
        // An order keeps its giver, so new orders must be drawn in each round. The 200 rounds of
        // six orders give 1200 draws, enough to expect each of the 21 givers to turn up.
        h.rules().newListOrder();
        for (const ListOrder& o : h.rules().getListOrder()) {
            ASSERT_NE(o.nameOrderE, "Circus");
            ASSERT_NE(o.nameOrderV, "Rạp xiếc");
            seen.insert(o.idNameOrder);
        }
    }
    EXPECT_EQ(seen.size(), 21u);
}

// The giver each slip shows in the detail, as the player reads it by tapping through the slips.
std::vector<std::string> giversShown(TradeHarness& h) {
    std::vector<std::string> out;
    h.openBoard();
    // Taps every slip, so the caller needs a level at which all six are visible.
    for (int o = 0; o < OrderController::buttonCount; ++o) {
        h.tap(h.board().arBtnOrder[o].get());
        h.tick(0.1f);
        out.push_back(h.board().txtNameOrder->text);
    }
    // Closes the board again so that the next call goes through a full opening, and waits for the
    // closing to end.
    h.tap(h.hub().dialog[2]->find("panel/btnClose"));
    h.tick(0.7f);
    return out;
}

TEST_F(OrderBoardTest, anOrdersGiverStaysWithItUntilItIsDelivered) {
    start(8, 100);
    // Orders written before givers were kept: each gets one at the first read and keeps it.
    h.setOrder(2, {{0, 2}}, 15);
    h.setStock(0, 5);
    go();
    std::vector<std::string> first = giversShown(h);
    EXPECT_EQ(giversShown(h), first) << "between two openings";
    // The giver must survive three things in turn: reopening the dialog, rebuilding the list and
    // restarting on the saved data.
    for (int i = 0; i < 5; ++i) h.board().checkOrder();
    EXPECT_EQ(giversShown(h), first) << "after the board was rebuilt";
    h.restart();
    EXPECT_EQ(giversShown(h), first) << "after a restart";
    h.openBoard();
    h.tap(h.board().arBtnOrder[2].get());
    h.tick(0.1f);
    h.tap("btnSend");
    h.tick(2.0f);
    std::vector<std::string> after = giversShown(h);
    for (int o = 0; o < OrderController::buttonCount; ++o)
        if (o != 2) {
            EXPECT_EQ(after[o], first[o]) << "order " << o << " lost its giver to another's delivery";
        }
}

TEST_F(OrderBoardTest, theChosenSlipIsMarkedAndOnlyIt) {
    start(8);
    h.setOrder(3, {{0, 1}});
    h.setStock(0, 1);
    go();
    auto marked = [&] {
        std::vector<int> out;
        for (int o = 0; o < OrderController::buttonCount; ++o) {
            lark::GameObject* ring = h.board().arBtnOrder[o]->find("selected");
            // Looks at the whole hierarchy, so a ring under a hidden parent does not count as a
            // mark.
            if (ring && ring->activeInHierarchy()) out.push_back(o);
        }
        return out;
    };
    h.openBoard();
    EXPECT_EQ(marked(), std::vector<int>{3}) << "the ready order chosen by itself";
    // Ends on slip 3 again, so the mark must also be able to return to a slip it has left.
    for (int o : {5, 0, 3}) {
        h.tap(h.board().arBtnOrder[o].get());
        h.tick(0.1f);
        EXPECT_EQ(h.board().idBtnClick, o);
        EXPECT_EQ(marked(), std::vector<int>{o});
    }
}

TEST_F(OrderBoardTest, onlyTheFirstLevelOrdersAreVisibleAndOnlyTheyCallForTheReminder) {
    start(2);
    h.setOrder(4, {{0, 1}});
    h.setStock(0, 3);
    go();
    // Level 2 shows orders 0 and 1. Order 4 is ready and carries its marker, but as its slip is
    // hidden it does not bring up the reminder.
    EXPECT_TRUE(h.board().arBtnOrder[1]->activeSelf());
    EXPECT_FALSE(h.board().arBtnOrder[2]->activeSelf());
    EXPECT_TRUE(h.board().readyShown(4));
    EXPECT_FALSE(h.board().btnCompleteOrder->activeSelf());
    h.setOrder(1, {{0, 1}});
    // Rereads the store at once instead of waiting for the five-second recheck.
    h.board().checkOrder();
    ASSERT_TRUE(h.board().btnCompleteOrder->activeSelf());
    h.tap("btnCompleteOrder");
    h.tick(0.4f);
    EXPECT_TRUE(h.hub().dialog[2]->activeSelf());
    EXPECT_EQ(h.board().idBtnClick, 1);
}

TEST_F(OrderBoardTest, goodsSoldAfterTheMarkerWasSetAreNotPaidFor) {
    start(8, 100);
    h.setOrder(0, {{0, 3}});
    h.setStock(0, 3);
    go();
    h.openBoard();
    ASSERT_TRUE(h.board().readyShown(0));
    // Sold within the 5 s before the board hears of it.
    h.prefs().removeVpKho(0, 2);
    // The marker still says ready although 1 of 3 units is left. Delivery has to check the current
    // stock, and the refusal also corrects the marker and the held quantity without waiting for
    // the recheck.
    h.tap("btnSend");
    h.tick(0.1f);
    EXPECT_EQ(h.textsReading("Not enough goods"), 1);
    EXPECT_EQ(h.prefs().getCoin(), 100);
    EXPECT_EQ(h.stock(0), 1);
    EXPECT_EQ(h.store().getInt("order_soluong01"), 3);
    EXPECT_FALSE(h.board().readyShown(0));
    EXPECT_EQ(h.rowText(0, 1)->text, "1");
}

TEST_F(OrderBoardTest, aSaleReachesTheBoardWithinFiveSeconds) {
    start(8, 100);
    h.setOrder(0, {{0, 2}});
    h.setStock(0, 2);
    go();
    ASSERT_TRUE(h.board().readyShown(0));
    ASSERT_TRUE(h.board().btnCompleteOrder->activeSelf());
    h.prefs().removeVpKho(0, 1);
    // At 4.5 s the old marker still stands and at 5.1 s it must be gone. Extra ticks before this
    // point would shift the window and break the first check.
    h.tick(4.5f);
    EXPECT_TRUE(h.board().readyShown(0));
    h.tick(0.6f);
    EXPECT_FALSE(h.board().readyShown(0));
    EXPECT_FALSE(h.board().btnCompleteOrder->activeSelf());
    EXPECT_FALSE(h.board().arTick[0]->child(0)->activeSelf());
}

TEST_F(OrderBoardTest, aDamagedOrderIsDrawnAnewInsteadOfBlockingItsPlace) {
    start(8);
    // Neither id exists in the catalogue, so no usable line remains and the order is replaced by a
    // drawn one.
    h.setOrder(3, {{9999, 2}, {-4, 1}});
    go();
    const ListOrder& o = h.board().listOrders[3];
    ASSERT_FALSE(o.itemOrders.empty());
    for (const ItemOrder& l : o.itemOrders) EXPECT_LT(l.idVatphams, h.hub().idCua);
}

TEST_F(OrderBoardTest, aSecondFinishCallForTheSameShowingDoesNothing) {
    start(8, 100);
    h.setOrder(0, {{3, 4}});
    // With 1000 diamonds the second call cannot fail for lack of money; it has to be stopped
    // because the confirmation was already used.
    h.store().setInt("Diamod", 1000);
    go();
    h.openBoard();
    h.board().btnFinishClick();
    h.board().btnYesFinish();
    // Taken after the first finish, so these values describe the replacement order and the balance
    // that the second call must leave alone.
    int diamonds = h.prefs().getDiamod(), coins = h.prefs().getCoin();
    int line = h.store().getInt("order_idvp01"), quantity = h.store().getInt("order_soluong01");
    // The order drawn in its place is not finished unseen.
    h.board().btnYesFinish();
    h.tick(0.7f);
    EXPECT_EQ(h.prefs().getDiamod(), diamonds);
    EXPECT_EQ(h.prefs().getCoin(), coins);
    EXPECT_EQ(h.store().getInt("order_idvp01"), line);
    EXPECT_EQ(h.store().getInt("order_soluong01"), quantity);
}

// Levels 1 to 5 show only their first orders: a ready order beyond them is neither selected nor delivered.
TEST_F(OrderBoardTest, aHiddenReadyOrderIsNeitherSelectedNorDelivered) {
    start(3, 100);
    h.setOrder(4, {{0, 1}});
    h.setStock(0, 3);
    go();
    ASSERT_FALSE(h.board().arBtnOrder[4]->activeSelf());
    h.openBoard();
    EXPECT_EQ(h.board().idBtnClick, 0);
    // Calls the handler directly because a hidden slip cannot be tapped. The selection stays on
    // order 0, so Send then refuses that one for missing goods while order 4 and its stock remain
    // as they were.
    h.board().btnOrderClick(4);
    EXPECT_EQ(h.board().idBtnClick, 0);
    h.tap("btnSend");
    h.tick(0.1f);
    EXPECT_EQ(h.textsReading("Not enough goods"), 1);
    EXPECT_EQ(h.prefs().getCoin(), 100);
    EXPECT_EQ(h.stock(0), 3);
    EXPECT_EQ(h.store().getInt("order_idvp41"), 0);
}

TEST_F(OrderBoardTest, theFiveSecondRecheckRefreshesTheSelectedOrdersPriceWithItsFinishButton) {
    start(8, 100);
    h.setOrder(0, {{3, 4}});
    h.setStock(3, 1);
    go();
    h.hub().dataNongSan.data[3].kcpt = 3;
    // Reads the orders again so that the price uses the changed kcpt: three missing units at 3
    // diamonds make 9.
    h.board().checkOrder();
    h.openBoard();
    ASSERT_EQ(h.board().txtKchoanthanh->text, "9");
    ASSERT_TRUE(h.board().btnFinish->activeSelf());
    // The missing units come in while the board is open.
    h.prefs().addKho(3, 3);
    // Just over five seconds, with no call to the board in between. The stock is now 4 of 4, so
    // the price falls to 0, the finish button goes and the row shows the new quantity.
    h.tick(5.2f);
    EXPECT_TRUE(h.board().readyShown(0));
    EXPECT_FALSE(h.board().btnFinish->activeSelf());
    EXPECT_EQ(h.board().txtKchoanthanh->text, "0");
    EXPECT_EQ(h.rowText(0, 1)->text, "4");
}

TEST_F(OrderBoardTest, aHandEditedHugeQuantityShowsBoundedAndPaysAPlainSum) {
    start(8, 100);
    h.setOrder(0, {{2, 2147483647}});
    h.setOrder(1, {{2, 100000000}});
    go();
    int price = record(2).giaban;
    h.board().checkOrder();
    for (int o : {0, 1}) {
        const ListOrder& order = h.board().listOrders[o];
        ASSERT_EQ(order.itemOrders.size(), 1u) << o;
        EXPECT_EQ(order.itemOrders[0].soluong, OrderBoard::maxOrderQuantity) << o;
        EXPECT_EQ(order.coint, price * OrderBoard::maxOrderQuantity + 2) << o;
        // A product that had wrapped past the 32-bit range could turn out negative; the bounded
        // one stays positive.
        EXPECT_GT(order.kcFinist, 0) << o;
    }
    h.openBoard();
    EXPECT_EQ(h.rowText(0, 2)->text, "/" + std::to_string(OrderBoard::maxOrderQuantity));
}

}  // namespace
}  // namespace lm
