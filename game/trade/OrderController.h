#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/time/Coroutine.h"
#include "game/trade/ListOrder.h"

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

    // Each button: child 0 holds the coin text (0), the experience text (1) and the ready marker (2).
    std::array<lark::Handle<lark::GameObject>, buttonCount> arBtnOrder;
    // The slips on the board in the world; child 0 of each is the tick shown when its order is ready.
    std::array<lark::Handle<lark::GameObject>, buttonCount> arTick;
    std::array<lark::Handle<lark::Animator>, buttonCount> animBtn;
    std::array<lark::Handle<lark::GameObject>, buttonCount> arSelected;  // the ring on the chosen button
    // The detail rows: child 0 the icon, child 1 the held quantity, child 2 "/" and the quantity asked.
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

    // Whether order o's ready marker is showing.
    bool readyShown(int o) const;

private:
    lark::Task delaySelectOrder();
    lark::Task delayCloseFinish();
    void showObjSend(const ListOrder& order);
    const ListOrder* selected() const;
};

}  // namespace lm
