#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/time/Coroutine.h"
#include "game/trade/ListOrder.h"
#include "game/trade/OrderBoard.h"

namespace lark {
class Animator;
class Image;
class Text;
}  // namespace lark

namespace lm {

// The order board: six delivery orders, their readiness against the warehouse, delivering and finishing
// with diamonds. Lives on the board in the world; its dialog is dialog 2 of the table.
class OrderController : public lark::Behaviour {
public:
    static inline lark::Handle<OrderController> instance;
    static constexpr int buttonCount = 6;

    // The order buttons; their texts and ready markers are in buttonParts.
    std::array<lark::Handle<lark::GameObject>, buttonCount> arBtnOrder;
    // The slips on the board in the world; tickReady holds the tick each shows when its order is ready.
    std::array<lark::Handle<lark::GameObject>, buttonCount> arTick;
    std::array<lark::Handle<lark::Animator>, buttonCount> animBtn;
    std::array<lark::Handle<lark::GameObject>, buttonCount> arSelected;  // the ring on the chosen button
    // The detail rows; rowParts holds each one's icon, held quantity and "/" with the quantity asked.
    std::vector<lark::Handle<lark::GameObject>> itemOrders;
    lark::Handle<lark::Text> txtNameOrder, txtCoint, txtExp, txtKchoanthanh;
    lark::Handle<lark::Image> imgNameOrder;  // the giver's picture beside the name
    std::vector<std::string> spGiver;        // the givers' pictures, by giver index
    lark::Handle<lark::GameObject> btnFinish;
    lark::Handle<lark::GameObject> dialogFinish;
    lark::Handle<lark::Text> txtDialogFinish;
    lark::Prefab objSendOrder;
    lark::Handle<lark::GameObject> poseff;
    lark::Handle<lark::GameObject> objSend;
    lark::Handle<lark::GameObject> posOrder;
    lark::Handle<lark::GameObject> dialogOrder;
    lark::Handle<lark::GameObject> btnCompleteOrder;

    std::vector<ListOrder> listOrders;
    int idBtnClick = 0;

    // The named parts the board's builder hands over: each button's texts and ready marker, each slip's
    // tick, each detail row's icon and quantities.
    struct ButtonParts {
        lark::Handle<lark::Text> txtCoint, txtExp;
        lark::Handle<lark::GameObject> ready;
    };
    struct RowParts {
        lark::Handle<lark::Image> icon;
        lark::Handle<lark::Text> held, need;
    };
    std::array<ButtonParts, buttonCount> buttonParts;
    std::array<lark::Handle<lark::GameObject>, buttonCount> tickReady;
    std::vector<RowParts> rowParts;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

    void load();
    void checkOrder();
    void btnOrderClick(int id);
    void btnSendClick();
    void btnFinishClick();
    void btnYesFinish();
    void btnNoFinishClick();
    void btnCompleteOrderClick();
    void destroyObjSend();
    void huongdan();
    void _camView();

    // The board's rules over the farm's store and the farm scene's catalogue; none outside the farm scene.
    static std::optional<OrderBoard> rules();

    // Whether order o's ready marker is showing.
    bool readyShown(int o) const;
    // Whether order o is ready and shown on the board: only such an order is selected or delivered.
    bool readyOnBoard(int o) const;

private:
    lark::Task delaySelectOrder();
    lark::Task delayCloseFinish();
    void showObjSend(const ListOrder& order);
    void showDetail();
    void book(const OrderBoard::Payment& paid);
    int stockListener_ = 0;
    const ListOrder* selected() const;
    int finishing_ = -1;  // the order the finish dialog was shown for, until it is answered
};

}  // namespace lm
