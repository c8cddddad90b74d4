#include <gtest/gtest.h>

#include <cmath>

#include "game/core/Until.h"
#include "game/field/FieldHarness.h"
#include "game/trade/Huongdan.h"
#include "game/trade/OrderController.h"

namespace lm {
namespace {

using test::FieldHarness;

bool near(lark::GameObject* a, lark::Vec3 b) {
    if (!a) return false;
    lark::Vec3 p = a->transform().position();
    return std::abs(p.x - b.x) < 0.05f && std::abs(p.y - b.y) < 0.05f;
}

// The order stage of a first run: the hand leads to the board, then to the send button, and sending the
// first order raises the level and moves the tutorial on to planting.
TEST(OrderTutorial, theFirstOrderIsDeliveredFromTheFirstRunStock) {
    FieldHarness h;
    h.engine().clock().setLanguageOverride("en");
    h.start();
    h.tick(1.0f);
    for (int i = 0; i < 3; ++i) {
        h.tap("CanvasNVHD/dialogNVHD");
        h.tick(0.7f);
    }
    h.prefs().setBuocHuongdan(2);
    h.tick(0.6f);
    h.tap("CanvasNVHD/dialogNVHD");  // the order line of the mentor opens the order stage
    h.tick(2.0f);
    OrderController& board = *OrderController::instance;
    ASSERT_EQ(h.prefs().getBuocHuongdan(), 2);
    EXPECT_TRUE(near(h.hub().hand.get(), board.posOrder->transform().position()));
    EXPECT_FALSE(board.btnCompleteOrder->activeSelf());

    h.tap("bangorder");
    h.tick(0.7f);
    ASSERT_TRUE(h.hub().dialog[2]->activeSelf());
    EXPECT_EQ(board.idBtnClick, 0);
    ASSERT_TRUE(board.readyShown(0));
    EXPECT_TRUE(near(h.hub().hand.get(), Huongdan::instance->posBtnSend->transform().position()));

    int coins = h.prefs().getCoin();
    int coint = board.listOrders[0].coint;
    h.tap("btnSend");
    h.tick(0.2f);
    EXPECT_EQ(h.prefs().getBuocHuongdan(), 3);
    EXPECT_EQ(h.prefs().getLevel(), 2);
    EXPECT_TRUE(h.hub().dialog[5]->activeSelf());
    EXPECT_GE(h.prefs().getCoin(), coins + coint);
    EXPECT_EQ(h.stock(0), 2);
}

}  // namespace
}  // namespace lm
