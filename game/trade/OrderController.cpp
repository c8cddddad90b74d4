/*
 * Shows the six orders that OrderBoard reads from the store and turns presses into deliveries and
 * diamond finishes. checkOrder rereads listOrders and resets buttons, slips and ready markers;
 * readyOnBoard then answers from those markers for selecting and sending. idBtnClick holds the
 * selection, and showDetail draws it. A delivery or finish goes through a board built by rules,
 * which hands its Payment to book, and load afterwards rereads and selects again. finishing_ ties
 * the diamond dialog to the order it was opened for.
 */
#include "game/trade/OrderController.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/save/PlayerPrefsController.h"
#include "game/trade/Huongdan.h"
#include "game/ui/OneAnswer.h"

namespace lm {

namespace {

const lark::Color heldShort{240 / 255.0f, 0, 0, 1};  // #F00000FF
const lark::Color heldEnough{1, 1, 1, 1};            // #FFFFFF

// Accepts null, so callers can pass a handle's get() directly and a part that is not set is
// skipped.
void show(lark::GameObject* obj, bool on) {
    if (obj) obj->setActive(on);
}

void setText(const lark::Handle<lark::Text>& t, const std::string& s) {
    if (t) t->setText(s);
}

// The tutorial runs and its end has not been confirmed yet: the only time a hand is placed.
bool handWanted() {
    auto* p = prefs();
    return p && p->checkHuongdan() && !PlayerPrefsController::tutCompleted();
}

}  // namespace

// Builds a new board on each call. OrderBoard keeps references to the store and to the farm's
// catalogue, so a result must be used at once and not kept beyond the farm.
std::optional<OrderBoard> OrderController::rules() {
    Farm* f = farm();
    if (!f) return std::nullopt;
    ItemIdConstants ids;
    ids.idStarTA = f->idStarTA;
    ids.idEndTA = f->idEndTA;
    ids.idBinhtuoinuoc = f->idBinhtuoinuoc;
    ids.idCua = f->idCua;
    return OrderBoard(PlayerPrefsController::store(), f->dataNongSan.data, ids,
                      lark::Engine::instance()->random());
}

void OrderController::awake() {
    instance = this;
    // The listener holds a handle and tests it before use, so a stock change that arrives once the
    // handle is empty is ignored.
    lark::Handle<OrderController> self = this;
    stockListener_ = PlayerPrefsController::listenStockChanged([self] {
        if (self) self->checkOrder();
    });
}

void OrderController::start() {
    load();
}

void OrderController::onDestroy() {
    PlayerPrefsController::stopListeningStockChanged(stockListener_);
    // Cleared only while it still points here, so another controller that has since taken the slot
    // keeps it.
    if (instance == this) instance.reset();
}

void OrderController::describe(nlohmann::json& out) const {
    out["idBtnClick"] = idBtnClick;
    nlohmann::json orders = nlohmann::json::array();
    for (const ListOrder& o : listOrders) {
        nlohmann::json lines = nlohmann::json::array();
        // Each line becomes a two-number array, item id then quantity: item 12 asked 3 times gives
        // [12, 3].
        for (const ItemOrder& l : o.itemOrders) lines.push_back({l.idVatphams, l.soluong});
        orders.push_back({{"name", o.nameOrderE},
                          {"coint", o.coint},
                          {"exp", o.exp},
                          {"kcFinist", o.kcFinist},
                          {"lines", lines}});
    }
    out["listOrders"] = orders;
}

// Looks at the marker's own flag alone, so it can be true for an order whose button is hidden;
// readyOnBoard also tests the parents.
bool OrderController::readyShown(int o) const {
    if (o < 0 || o >= buttonCount) return false;
    lark::GameObject* marker = buttonParts[o].ready.get();
    return marker && marker->activeSelf();
}

bool OrderController::readyOnBoard(int o) const {
    if (o < 0 || o >= buttonCount) return false;
    lark::GameObject* button = arBtnOrder[o].get();
    lark::GameObject* marker = buttonParts[o].ready.get();
    if (!marker) return false;
    // The marker and every part above it up to its button, so a hidden order never counts as ready.
    for (lark::GameObject* g = marker; g; g = g->parent()) {
        if (!g->activeSelf()) return false;
        if (g == button) return true;
    }
    // The walk passed the root without meeting the button, because the marker hangs elsewhere or
    // arBtnOrder[o] is empty. Neither counts as on the board.
    return false;
}

// Points into listOrders, so the result is good only until checkOrder next assigns that vector.
// Null when idBtnClick is outside the list, as it is while the list is still empty.
const ListOrder* OrderController::selected() const {
    if (idBtnClick < 0 || idBtnClick >= static_cast<int>(listOrders.size())) return nullptr;
    return &listOrders[idBtnClick];
}

// Hides everything before showing what level and stock allow, so nothing survives from an earlier
// run. idBtnClick is left as it is, and without a save or a farm the display stays unchanged.
void OrderController::checkOrder() {
    auto* p = prefs();
    std::optional<OrderBoard> board = rules();
    if (!p || !board) return;
    listOrders = board->getListOrder();
    show(btnCompleteOrder.get(), false);
    // Starts all false, so a button with no order behind it gets no marker.
    std::array<bool, buttonCount> ready{};
    for (int o = 0; o < buttonCount && o < static_cast<int>(listOrders.size()); ++o) {
        const ListOrder& order = listOrders[o];
        setText(buttonParts[o].txtCoint, std::to_string(order.coint));
        setText(buttonParts[o].txtExp, std::to_string(order.exp));
        ready[o] = board->ready(order);
    }
    for (int o = 0; o < buttonCount; ++o) {
        show(arTick[o].get(), false);
        show(tickReady[o].get(), false);
        show(arBtnOrder[o].get(), false);
        show(buttonParts[o].ready.get(), false);
    }
    show(btnFinish.get(), false);
    int level = p->getLevel();
    // One button per level up to six: level 3 shows buttons 0 to 2, level 9 shows all of them.
    int visible = level > buttonCount ? buttonCount : level;
    for (int o = 0; o < visible; ++o) {
        show(arBtnOrder[o].get(), true);
        show(arTick[o].get(), true);
    }
    for (int o = 0; o < buttonCount; ++o) {
        if (!ready[o]) continue;
        show(tickReady[o].get(), true);
        // Set even when the level keeps the button hidden, which is why readyOnBoard checks more
        // than the marker.
        show(buttonParts[o].ready.get(), true);
        // At level 3 the slip of order 4 is inactive, so that order being ready does not bring up
        // the button. While the tutorial runs it stays hidden whatever is ready.
        if (arTick[o] && arTick[o]->activeInHierarchy() && !p->checkHuongdan())
            show(btnCompleteOrder.get(), true);
    }
    // The selected order's detail follows the new reading, so its price and finish button agree.
    showDetail();
}

void OrderController::load() {
    checkOrder();
    auto* p = prefs();
    // The tutorial works on order 0 and selects it at once; otherwise the choice is left to
    // delaySelectOrder, after its short wait.
    if (p && p->checkHuongdan()) {
        btnOrderClick(0);
        return;
    }
    startCoroutine(delaySelectOrder());
}

lark::Task OrderController::delaySelectOrder() {
    co_await lark::wait(0.2);
    // Stays 0 when nothing is ready. With orders 2 and 4 ready the loop stops at 2, the lowest
    // index.
    int id = 0;
    for (int o = 0; o < buttonCount; ++o)
        if (readyOnBoard(o)) {
            id = o;
            break;
        }
    btnOrderClick(id);
}

void OrderController::btnOrderClick(int id) {
    Farm* f = farm();
    if (!f || id < 0 || id >= static_cast<int>(listOrders.size())) return;
    // A hidden order cannot be chosen.
    if (id < buttonCount && arBtnOrder[id] && !arBtnOrder[id]->activeSelf()) return;
    // Must be set before showDetail, which finds its order through selected().
    idBtnClick = id;
    if (id < buttonCount && animBtn[id]) animBtn[id]->setTrigger("click");
    for (int o = 0; o < buttonCount; ++o) show(arSelected[o].get(), o == id);
    showDetail();
    // This also runs from load at start and from huongdan, when the dialog may be closed, so the
    // hand goes to the send button only while the dialog is on screen.
    if (handWanted() && dialogOrder && dialogOrder->activeInHierarchy())
        if (Huongdan* anchor = Huongdan::instance.get(); anchor && anchor->posBtnSend)
            f->sinhHand(0, anchor->posBtnSend->transform().position());
}

void OrderController::showDetail() {
    auto* p = prefs();
    Farm* f = farm();
    const ListOrder* chosen = selected();
    if (!p || !f || !chosen) return;
    const ListOrder& order = *chosen;
    // Hidden first, so an order with fewer lines leaves no rows from the one shown before.
    for (auto& row : itemOrders) show(row.get(), false);
    setText(txtNameOrder, Until::text(order.nameOrderV, order.nameOrderE));
    if (imgNameOrder && order.idNameOrder >= 0 && order.idNameOrder < static_cast<int>(spGiver.size()))
        imgNameOrder->picture = spGiver[order.idNameOrder];
    setText(txtCoint, std::to_string(order.coint));
    setText(txtExp, std::to_string(order.exp));
    setText(txtKchoanthanh, std::to_string(order.kcFinist));
    show(btnFinish.get(), order.kcFinist > 0);
    // The shortest of the three lists sets the limit, so lines beyond the available rows are not
    // drawn.
    for (std::size_t k = 0; k < order.itemOrders.size() && k < itemOrders.size() && k < rowParts.size();
         ++k) {
        lark::GameObject* row = itemOrders[k].get();
        if (!row) continue;
        show(row, true);
        const ItemOrder& l = order.itemOrders[k];
        const RowParts& parts = rowParts[k];
        if (parts.icon)
            if (const NongSan* it = f->item(l.idVatphams)) parts.icon->picture = it->iconMake;
        int h = p->getVpKho(l.idVatphams);
        if (lark::Text* held = parts.held.get()) {
            // The held count is capped at the quantity asked: 9 held of 4 reads 4/4 in white, 3
            // held of 4 reads 3/4 in red.
            held->setText(std::to_string(h < l.soluong ? h : l.soluong));
            held->color = h < l.soluong ? heldShort : heldEnough;
        }
        setText(parts.need, "/" + std::to_string(l.soluong));
    }
}

void OrderController::btnSendClick() {
    auto* p = prefs();
    Farm* f = farm();
    const ListOrder* chosen = selected();
    if (!p || !f || !chosen) return;
    lark::Vec3 centre = Until::centerCamera();
    std::string shortText = Until::text("Không đủ hàng hóa", "Not enough goods");
    if (!readyOnBoard(idBtnClick)) {
        f->showObjText(centre, shortText, true);
        return;
    }
    std::optional<OrderBoard> board = rules();
    if (!board) return;
    // The marker can be up to 5 s old: goods sold or used since then must not be paid for.
    if (!board->ready(*chosen)) {
        f->showObjText(centre, shortText, true);
        int keep = idBtnClick;
        // Rereading drops the outdated marker, and choosing the same order again keeps the player
        // on it.
        checkOrder();
        btnOrderClick(keep);
        return;
    }
    // Copied because load, and the stock listener too, reach checkOrder, which replaces the list
    // that chosen points into.
    ListOrder order = *chosen;
    if (p->checkHuongdan()) {
        // Moves the tutorial past step 2, the only step at which huongdan acts.
        p->setBuocHuongdan(3);
        f->LevelUp(2);
    }
    showObjSend(order);
    board->deliver(idBtnClick, order, [this](const OrderBoard::Payment& paid) { book(paid); });
    load();
}

// Callback for both deliver and finish, carrying the Payment into the save. Diamonds are touched
// only when the payment names a positive cost.
void OrderController::book(const OrderBoard::Payment& paid) {
    auto* p = prefs();
    if (!p) return;
    p->addCoin(paid.coint);
    p->addExp(paid.exp);
    if (paid.kcFinist > 0) p->exceptDiamod(paid.kcFinist);
    for (const ItemOrder& l : paid.taken) p->removeVpKho(l.idVatphams, l.soluong);
}

// Shows one flying parcel with the picture of the order's first line only; a parcel still in
// flight is removed first.
void OrderController::showObjSend(const ListOrder& order) {
    destroyObjSend();
    if (!objSendOrder || order.itemOrders.empty()) return;
    Farm* f = farm();
    lark::Vec3 at = poseff ? poseff->transform().position() : Until::centerCamera();
    lark::GameObject* eff = lark::instantiate(objSendOrder, {at.x, at.y, 0});
    if (!eff) return;
    if (lark::GameObject* icon = eff->find("goods"))
        if (auto* sprite = icon->getComponent<lark::SpriteRenderer>())
            if (const NongSan* it = f ? f->item(order.itemOrders[0].idVatphams) : nullptr)
                sprite->picture = it->iconMake;
    lark::Tween::move(*eff, {at.x + 2.6f, at.y + 0.4f, 0}, 1.2f, lark::Ease::InOutQuad);
    objSend = eff;
    // The move lasts 1.2 s and removal comes at 1.3 s, so the parcel reaches its end point first.
    lark::destroy(eff, 1.3f);
}

void OrderController::destroyObjSend() {
    if (objSend) lark::destroy(objSend.get());
    objSend.reset();
}

void OrderController::btnFinishClick() {
    const ListOrder* chosen = selected();
    if (!chosen || !dialogFinish) return;
    // btnYesFinish compares this with idBtnClick, so selecting another order while the dialog is
    // open makes a yes do nothing.
    finishing_ = idBtnClick;
    dialogFinish->setActive(true);
    setText(txtDialogFinish, std::to_string(chosen->kcFinist));
}

void OrderController::btnYesFinish() {
    auto* p = prefs();
    Farm* f = farm();
    const ListOrder* chosen = selected();
    // One finish per showing of the dialog, and only of the order it was shown for.
    if (!p || !f || !chosen || finishing_ != idBtnClick) return;
    // Being short of diamonds leaves finishing_ set and the dialog open, so yes can be pressed
    // again once there are enough.
    if (p->getDiamod() < chosen->kcFinist) {
        lark::Vec3 at = dialogFinish ? dialogFinish->transform().position() : Until::centerCamera();
        f->showObjText(at, Until::text("Không đủ kim cương", "Not enough diamod"), true);
        return;
    }
    ListOrder order = *chosen;
    std::optional<OrderBoard> board = rules();
    if (!board) return;
    // Cleared before the payment, so a second press fails the comparison above and cannot pay
    // twice.
    finishing_ = -1;
    board->finish(idBtnClick, order, p->getDiamod(), [this](const OrderBoard::Payment& paid) { book(paid); });
    load();
    checkOrder();
    btnNoFinishClick();
    // Uses the copy, since load has already replaced listOrders by now.
    showObjSend(order);
}

void OrderController::btnNoFinishClick() {
    if (!dialogFinish) return;
    finishing_ = -1;
    OneAnswer::answer(dialogFinish.get());
    if (auto* anim = dialogFinish->getComponent<lark::Animator>()) anim->setTrigger("close");
    startCoroutine(delayCloseFinish());
}

lark::Task OrderController::delayCloseFinish() {
    // Leaves time for the close animation before the dialog is switched off.
    co_await lark::wait(0.5);
    show(dialogFinish.get(), false);
}

void OrderController::btnCompleteOrderClick() {
    Farm* f = farm();
    if (!f) return;
    f->_showDialog(2);
    // Selects the first ready order, so the dialog comes up on one that can be sent.
    load();
}

void OrderController::_camView() {
    Farm* f = farm();
    if (!f || !f->mainCam || !posOrder) return;
    lark::Vec3 at = posOrder->transform().position();
    lark::Tween::move(*f->mainCam, {at.x, at.y + 1.2f, -40}, 0.8f);
}

void OrderController::huongdan() {
    auto* p = prefs();
    Farm* f = farm();
    if (!p || !f || !p->checkHuongdan() || p->getBuocHuongdan() != 2) return;
    _camView();
    // Has to come before the click, which refuses any index outside listOrders, and that list may
    // not have been read yet.
    checkOrder();
    btnOrderClick(0);
    if (!PlayerPrefsController::tutCompleted() && posOrder) f->sinhHand(0, posOrder->transform().position());
}

}  // namespace lm
