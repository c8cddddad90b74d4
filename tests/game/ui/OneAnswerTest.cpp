/*
 * Checks that answering a paying dialog twice in quick succession moves no more than answering it
 * once. The payingDialogs table supplies, for each case, a function that sets up a farm and
 * returns the object to tap; changeOver() taps it once or twice and returns the difference between
 * two ledgers, and the parameterised test compares the two results. Two further tests cover
 * OneAnswer itself: an answered dialog accepts taps again after being reshown, and the back key
 * does not disturb one that is closing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "game/content/Thanhtich.h"
#include "game/field/MouseDownOdatkhoa.h"
#include "game/production/ProductionHarness.h"
#include "game/progression/DialogNhachinh.h"
#include "game/surroundings/LockmapControll.h"
#include "game/surroundings/MouseDownLockmap.h"
#include "game/surroundings/MouseDownRac.h"
#include "game/trade/KhoController.h"
#include "game/trade/OrderController.h"
#include "game/ui/OneAnswer.h"

namespace lm::test {
namespace {

// What a payment can move: coins, diamonds, gems, experience and one item's stock.
using Ledger = std::tuple<int, int, int, int, int>;

struct PayingFarm : ProductionHarness {
    // The item whose stock goes into the ledger. A case that moves stock sets it before the tap,
    // as the sale does with item 2.
    int watchedItem = 0;
    // DialogNhachinh is given a pointer to this vector, so it must live as long as the farm; a
    // local in the opening function would be gone before the tap.
    std::vector<Thanhtich> achievements;

    Ledger ledger() {
        PlayerPrefsController& p = prefs();
        return {p.getCoin(), p.getDiamod(), p.getGem(), p.getExp(), p.getVpKho(watchedItem)};
    }
    // Writes an order with one item line, numbered 1. For order 0 the keys are order0,
    // order_idvp01, order_soluong01 and order_exp0.
    void setOrder(int o, int item, int quantity) {
        store().setInt("order" + std::to_string(o), 1);
        store().setInt("order_idvp" + std::to_string(o) + "1", item);
        store().setInt("order_soluong" + std::to_string(o) + "1", quantity);
        store().setInt("order_exp" + std::to_string(o), 10);
    }
    // Finds a piece by map area and object name. Pieces already being destroyed are skipped, and
    // null means there is none left.
    MouseDownRac* debris(int idmap, const std::string& name) {
        for (auto* r : findAll<MouseDownRac>())
            if (r->mouseDownLockmap && r->mouseDownLockmap->idmap == idmap &&
                r->gameObject()->name() == name && !r->gameObject()->destroying())
                return r;
        return nullptr;
    }
};

// A dialog that pays, charges or grants, brought up as a player would; returns the answer to tap.
struct PayingDialog {
    const char* name;
    // Returns null when the dialog did not come up, which the test reports as a failed
    // precondition, not as a payment fault.
    std::function<lark::GameObject*(PayingFarm&)> open;
};

// The entries share one order: prepare(), then the stored values the case needs, then start(), so
// the farm comes up with those values in place.
const PayingDialog payingDialogs[] = {
    {"orderFinishedWithDiamonds",
     [](PayingFarm& h) -> lark::GameObject* {
         h.prepare(8, 100);
         h.store().setInt("Diamod", 1000);
         for (int o = 0; o < 6; ++o) h.setOrder(o, 5, 9);
         // Overwrites order 0 from the loop, since the keys are the same: it now asks for 4 of
         // item 3 while the other five still ask for 9 of item 5.
         h.setOrder(0, 3, 4);
         h.start();
         h.tap("bangorder");
         h.tick(0.4f);
         h.tap("btnFinish");
         h.tick(0.1f);
         OrderController* board = OrderController::instance.get();
         return board && board->dialogFinish->activeSelf() ? board->dialogFinish->find("panel/btnYes")
                                                           : nullptr;
     }},
    {"factorySlot",
     [](PayingFarm& h) -> lark::GameObject* {
         h.prepare(10, 500);
         h.store().setInt("Diamod", 20);
         h.start();
         NhamayControll* mill = h.placeFactory("maythucan", 0);
         if (!mill) return nullptr;
         h.tapFactory(mill);
         h.tap(h.slot(mill, 0));
         h.tick(0.1f);
         return h.dialog(6)->activeSelf() ? h.dialog(6)->find("panel/btnYes") : nullptr;
     }},
    {"dailyReward",
     [](PayingFarm& h) -> lark::GameObject* {
         h.prepare(5, 100);
         h.store().setInt("daygame62026", 0);
         h.store().setInt("daythuongngay", 0);
         h.start();
         // No tap is needed, because the daily dialog is already up when start() returns.
         return h.hub().dialogDaily->activeSelf() ? h.find("btnDaily0") : nullptr;
     }},
    {"debrisBoughtWithADiamond",
     [](PayingFarm& h) -> lark::GameObject* {
         h.prepare(5, 1000);
         h.store().setInt("Diamod", 5);
         h.store().setInt("lockmap0", 1);
         h.store().setInt("timestartKhicau", Until::timeNow());
         h.start();
         // The camera is moved over the map area first, since the tree can only be tapped while it
         // is in view.
         h.hub().mainCam->transform().setPosition({7.1f, 2.5f, -40});
         h.tick(0.6f);
         MouseDownRac* tree = h.debris(0, "Cay-1");
         if (!tree) return nullptr;
         h.tap(tree->gameObject());
         h.tick(0.1f);
         // The saw is missing: the piece offers itself for a diamond, as a tool without stock would.
         h.hub().showDialogBuyVatpham(2);
         h.tick(0.1f);
         lark::GameObject* d = h.hub().dialog[15].get();
         // The hub must also hold this very tree as its current piece; otherwise the Yes button
         // would be answering for something else.
         return d->activeSelf() && h.hub().mouseDownRac.get() == tree ? d->find("panel/btnYes") : nullptr;
     }},
    {"lockedPlot",
     [](PayingFarm& h) -> lark::GameObject* {
         h.prepare(40, 1000);
         h.store().setInt("gem", 100);
         h.start();
         MouseDownOdatkhoa* first = nullptr;
         for (auto& obj : *h.hub().getArOdatkhoa("Odat dat"))
             if (obj && !obj->destroying()) {
                 first = obj->getComponent<MouseDownOdatkhoa>();
                 break;
             }
         if (!first) return nullptr;
         lark::Vec3 p = first->transform().position();
         // Aiming 1.5 units above the plot leaves it below the centre of the view for the tap.
         h.hub().mainCam->transform().setPosition({p.x, p.y + 1.5f, -40});
         h.frame();
         h.tap(first->gameObject());
         h.tick(0.1f);
         return h.dialog(4)->activeSelf() ? h.dialog(4)->find("panel/btnYes") : nullptr;
     }},
    {"mapArea",
     [](PayingFarm& h) -> lark::GameObject* {
         h.prepare(5, 3000);
         h.store().setInt("gem", 30);
         h.store().setInt("timestartKhicau", Until::timeNow());
         h.start();
         h.hub().mainCam->transform().setPosition({7.1f, 2.5f, -40});
         h.frame();
         MouseDownRac* stone = h.debris(0, "sto-1");
         if (!stone) return nullptr;
         h.tap(stone->gameObject());
         h.frame();
         LockmapControll* m = LockmapControll::instance.get();
         return m && m->dialogBuy->activeSelf() ? m->dialogBuy->find("panel/btnYes") : nullptr;
     }},
    {"warehouseSale",
     [](PayingFarm& h) -> lark::GameObject* {
         h.prepare(5, 100);
         h.store().setInt("vpkho2", 3);
         h.watchedItem = 2;
         h.start();
         h.tap("btnKho");
         h.tick(0.5f);
         KhoController* kho = KhoController::instance.get();
         if (!kho || kho->contentKho->childCount() == 0) return nullptr;
         h.tap(kho->contentKho->child(0));
         h.tick(0.1f);
         return kho->info ? kho->info->find("panel/btnCell") : nullptr;
     }},
    {"petBought",
     [](PayingFarm& h) -> lark::GameObject* {
         h.prepare(12, 10000);
         h.store().setInt("gem", 100);
         h.start();
         h.tap("btnShop");
         h.tick(0.1f);
         h.tap("CanvasDialog/PanelShop/panel/tab1");
         h.tick(0.1f);
         // The thing to tap is the shop entry itself; there is no Yes button in this case.
         return h.find("CanvasDialog/PanelShop/panel/tabScroll1/viewport/content/btnpetsDalmatian");
     }},
    {"achievementClaimed",
     [](PayingFarm& h) -> lark::GameObject* {
         Thanhtich wheat;
         wheat.nameE = "Wheat";
         wheat.nameV = "Lúa mì";
         wheat.exp = 5;
         wheat.diamod = 1;
         wheat.itemOrders = {{0, 2}};
         h.achievements = {wheat, wheat};
         h.prepare(10, 100);
         // The stored count of 2 matches the amount in itemOrders, so the first entry can be
         // claimed.
         h.store().setInt("vpthanhtich0", 2);
         h.start();
         DialogNhachinh& list = *DialogNhachinh::instance;
         // The data must be swapped before loadItemthanhtich(), which builds the entries from it.
         list.dataThanhtich = &h.achievements;
         list.loadItemthanhtich();
         h.hub()._camView(h.find("nhachinh")->transform().position());
         h.tick(0.6f);
         h.tap("nhachinh");
         h.tick(0.1f);
         return list.dialogThanhtich->activeSelf() ? list.entries()[0].get() : nullptr;
     }},
};

// gtest finds this by argument-dependent lookup, so it must stay in PayingDialog's namespace.
// Without it a failure would print the struct's raw bytes instead of the case name.
void PrintTo(const PayingDialog& d, std::ostream* os) {
    *os << d.name;
}

class EveryPayingDialog : public ::testing::TestWithParam<PayingDialog> {};

// Returns the ledger's change over one answer, or over two taps 0.1 s apart.
Ledger changeOver(const PayingDialog& d, bool twice, bool& opened) {
    PayingFarm h;
    lark::GameObject* answer = d.open(h);
    opened = answer != nullptr;
    if (!answer) return {};
    Ledger before = h.ledger();
    // The finger comes down twice on the same spot: the answer may be gone by the second time.
    lark::Vec2 spot = h.screenOf(answer);
    h.tapScreen(spot);
    h.tick(0.1f);
    if (twice) h.tapScreen(spot);
    // Some payments wait for their animation (a plot opens in 3 s).
    h.tick(3.5f);
    Ledger after = h.ledger();
    return {std::get<0>(after) - std::get<0>(before), std::get<1>(after) - std::get<1>(before),
            std::get<2>(after) - std::get<2>(before), std::get<3>(after) - std::get<3>(before),
            std::get<4>(after) - std::get<4>(before)};
}

TEST_P(EveryPayingDialog, aSecondTapATenthOfASecondLaterPaysNothingMore) {
    bool opened = false;
    Ledger once = changeOver(GetParam(), false, opened);
    ASSERT_TRUE(opened) << "the dialog did not come up";
    // Without this, a case whose tap missed would give zero both times and pass.
    ASSERT_NE(once, Ledger{}) << "one answer moved nothing";
    Ledger twice = changeOver(GetParam(), true, opened);
    ASSERT_TRUE(opened);
    // For example, a piece bought for one diamond must show -1 in the diamond column in both runs,
    // never -2.
    EXPECT_EQ(twice, once);
}

// gtest needs parameter names to be unique and made of letters and digits, so names in the table
// must keep to that.
INSTANTIATE_TEST_SUITE_P(Dialogs, EveryPayingDialog, ::testing::ValuesIn(payingDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OneAnswer, anAnsweredDialogTakesTapsAgainOnceShownAgain) {
    PayingFarm h;
    h.prepare(8, 100);
    h.store().setInt("Diamod", 1000);
    h.start();
    h.tap("bangorder");
    h.tick(0.4f);
    OrderController& board = *OrderController::instance;
    h.tap("btnFinish");
    h.tick(0.1f);
    ASSERT_TRUE(board.dialogFinish->activeSelf());
    lark::GameObject* no = board.dialogFinish->find("panel/btnNo");
    ASSERT_NE(no, nullptr);
    h.tap(no);
    h.tick(0.1f);
    // Checked 0.1 s after No, while the close is still running: the mark is set by the answer, not
    // by the dialog disappearing.
    EXPECT_TRUE(OneAnswer::answered(board.dialogFinish.get()));
    h.tick(0.5f);
    EXPECT_FALSE(board.dialogFinish->activeSelf());
    h.tap("btnFinish");
    h.tick(0.1f);
    ASSERT_TRUE(board.dialogFinish->activeSelf());
    // Showing the dialog again must remove the mark. The Yes tap below then proves it in practice,
    // as the diamonds have to fall.
    EXPECT_FALSE(OneAnswer::answered(board.dialogFinish.get()));
    int diamonds = h.prefs().getDiamod();
    h.tap(board.dialogFinish->find("panel/btnYes"));
    h.tick(0.1f);
    EXPECT_LT(h.prefs().getDiamod(), diamonds);
}

TEST(OneAnswer, theBackKeyLeavesAnAnsweredExitDialogToItsClose) {
    PayingFarm h;
    h.prepare(3, 100);
    h.start();
    h.holdBack(0.05f);
    lark::GameObject* exit = h.hub().dialog[10].get();
    ASSERT_TRUE(exit->activeSelf());
    h.hub().startCoroutine(h.hub().delayCloseDialog(exit, false));
    h.tick(0.1f);
    // The back key comes about 0.1 s into the half-second close. It must neither keep the dialog
    // up nor leave the world held once the close has run out.
    h.holdBack(0.1f);
    h.tick(0.5f);
    EXPECT_FALSE(exit->activeSelf());
    EXPECT_FALSE(Until::showPanel);
}

}  // namespace
}  // namespace lm::test
