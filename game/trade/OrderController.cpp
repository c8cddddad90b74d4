#include "game/trade/OrderController.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManagerControll.h"
#include "game/core/Until.h"
#include "game/save/PlayerPrefsController.h"
#include "game/trade/Huongdan.h"

namespace lm {

namespace {

const lark::Color heldShort{240 / 255.0f, 0, 0, 1};  // #F00000FF
const lark::Color heldEnough{1, 1, 1, 1};            // #FFFFFF

void show(lark::GameObject* obj, bool on) {
    if (obj) obj->setActive(on);
}

void setText(lark::GameObject* obj, const std::string& s) {
    if (auto* t = obj ? obj->getComponent<lark::Text>() : nullptr) t->setText(s);
}

void setText(const lark::Handle<lark::Text>& t, const std::string& s) {
    if (t) t->setText(s);
}

lark::GameObject* readyMarker(lark::GameObject* button) {
    return childAt(childAt(button, 0), 2);
}

// The tutorial runs and its end has not been confirmed yet: the only time a hand is placed.
bool handWanted() {
    auto* p = prefs();
    return p && p->checkHuongdan() && !PlayerPrefsController::tutCompleted();
}

}  // namespace

void OrderController::awake() {
    instance = this;
}

void OrderController::start() {
    load();
}

void OrderController::onDestroy() {
    if (instance == this) instance.reset();
}

void OrderController::describe(nlohmann::json& out) const {
    out["idBtnClick"] = idBtnClick;
    nlohmann::json orders = nlohmann::json::array();
    for (const ListOrder& o : listOrders) {
        nlohmann::json lines = nlohmann::json::array();
        for (const ItemOrder& l : o.itemOrders) lines.push_back({l.idVatphams, l.soluong});
        orders.push_back({{"name", o.nameOrderE},
                          {"coint", o.coint},
                          {"exp", o.exp},
                          {"kcFinist", o.kcFinist},
                          {"lines", lines}});
    }
    out["listOrders"] = orders;
}

bool OrderController::readyShown(int o) const {
    if (o < 0 || o >= buttonCount) return false;
    lark::GameObject* marker = readyMarker(arBtnOrder[o].get());
    return marker && marker->activeSelf();
}

const ListOrder* OrderController::selected() const {
    if (idBtnClick < 0 || idBtnClick >= static_cast<int>(listOrders.size())) return nullptr;
    return &listOrders[idBtnClick];
}

void OrderController::checkOrder() {
    auto* p = prefs();
    if (!p) return;
    listOrders = p->getListOrder();
    show(btnCompleteOrder.get(), false);
    std::array<bool, buttonCount> ready{};
    for (int o = 0; o < buttonCount && o < static_cast<int>(listOrders.size()); ++o) {
        const ListOrder& order = listOrders[o];
        lark::GameObject* texts = childAt(arBtnOrder[o].get(), 0);
        setText(childAt(texts, 0), std::to_string(order.coint));
        setText(childAt(texts, 1), std::to_string(order.exp));
        bool ok = !order.itemOrders.empty();
        for (const ItemOrder& l : order.itemOrders)
            if (p->getVpKho(l.idVatphams) < l.soluong) ok = false;
        ready[o] = ok;
    }
    for (int o = 0; o < buttonCount; ++o) {
        show(arTick[o].get(), false);
        show(childAt(arTick[o].get(), 0), false);
        show(arBtnOrder[o].get(), false);
        show(readyMarker(arBtnOrder[o].get()), false);
    }
    show(btnFinish.get(), false);
    int level = p->getLevel();
    int visible = level > buttonCount ? buttonCount : level;
    for (int o = 0; o < visible; ++o) {
        show(arBtnOrder[o].get(), true);
        show(arTick[o].get(), true);
    }
    for (int o = 0; o < buttonCount; ++o) {
        if (!ready[o]) continue;
        show(childAt(arTick[o].get(), 0), true);
        show(readyMarker(arBtnOrder[o].get()), true);
        if (arTick[o] && arTick[o]->activeInHierarchy() && !p->checkHuongdan())
            show(btnCompleteOrder.get(), true);
    }
}

void OrderController::load() {
    checkOrder();
    auto* p = prefs();
    if (p && p->checkHuongdan()) {
        btnOrderClick(0);
        return;
    }
    startCoroutine(delaySelectOrder());
}

lark::Task OrderController::delaySelectOrder() {
    co_await lark::wait(0.2);
    int id = 0;
    for (int o = 0; o < buttonCount; ++o)
        if (readyShown(o)) {
            id = o;
            break;
        }
    btnOrderClick(id);
}

void OrderController::btnOrderClick(int id) {
    auto* p = prefs();
    auto* hub = GameManagerControll::instance.get();
    if (!p || !hub || id < 0 || id >= static_cast<int>(listOrders.size())) return;
    idBtnClick = id;
    if (id < buttonCount && animBtn[id]) animBtn[id]->setTrigger("click");
    for (int o = 0; o < buttonCount; ++o) show(arSelected[o].get(), o == id);
    for (auto& row : itemOrders) show(row.get(), false);
    const ListOrder& order = listOrders[id];
    setText(txtNameOrder, Until::text(order.nameOrderV, order.nameOrderE));
    if (imgNameOrder && order.idNameOrder >= 0 && order.idNameOrder < static_cast<int>(spGiver.size()))
        imgNameOrder->picture = spGiver[order.idNameOrder];
    setText(txtCoint, std::to_string(order.coint));
    setText(txtExp, std::to_string(order.exp));
    setText(txtKchoanthanh, std::to_string(order.kcFinist));
    show(btnFinish.get(), order.kcFinist > 0);
    for (std::size_t k = 0; k < order.itemOrders.size() && k < itemOrders.size(); ++k) {
        lark::GameObject* row = itemOrders[k].get();
        if (!row) continue;
        show(row, true);
        const ItemOrder& l = order.itemOrders[k];
        if (lark::GameObject* icon = childAt(row, 0))
            if (auto* img = icon->getComponent<lark::Image>())
                if (const NongSan* it = hub->item(l.idVatphams)) img->picture = it->iconMake;
        int h = p->getVpKho(l.idVatphams);
        if (lark::GameObject* held = childAt(row, 1))
            if (auto* t = held->getComponent<lark::Text>()) {
                t->setText(std::to_string(h < l.soluong ? h : l.soluong));
                t->color = h < l.soluong ? heldShort : heldEnough;
            }
        setText(childAt(row, 2), "/" + std::to_string(l.soluong));
    }
    if (handWanted() && dialogOrder && dialogOrder->activeInHierarchy())
        if (Huongdan* anchor = Huongdan::instance.get(); anchor && anchor->posBtnSend)
            hub->sinhHand(0, anchor->posBtnSend->transform().position());
}

void OrderController::btnSendClick() {
    auto* p = prefs();
    auto* hub = GameManagerControll::instance.get();
    const ListOrder* chosen = selected();
    if (!p || !hub || !chosen) return;
    lark::Vec3 centre = Until::centerCamera();
    std::string shortText = Until::text("Không đủ hàng hóa", "Not enough goods");
    if (!readyShown(idBtnClick)) {
        hub->showObjText(centre, shortText, true);
        return;
    }
    // The marker can be up to 5 s old: goods sold or used since then must not be paid for.
    for (const ItemOrder& l : chosen->itemOrders)
        if (p->getVpKho(l.idVatphams) < l.soluong) {
            hub->showObjText(centre, shortText, true);
            int keep = idBtnClick;
            checkOrder();
            btnOrderClick(keep);
            return;
        }
    ListOrder order = *chosen;
    int pos = idBtnClick;
    if (p->checkHuongdan()) {
        p->setBuocHuongdan(3);
        hub->LevelUp(2);
    }
    showObjSend(order);
    p->addCoin(order.coint);
    p->addExp(order.exp);
    for (const ItemOrder& l : order.itemOrders) p->removeVpKho(l.idVatphams, l.soluong);
    p->newOrder(pos);
    load();
}

void OrderController::showObjSend(const ListOrder& order) {
    destroyObjSend();
    if (!objSendOrder || order.itemOrders.empty()) return;
    auto* hub = GameManagerControll::instance.get();
    lark::Vec3 at = poseff ? poseff->transform().position() : Until::centerCamera();
    lark::GameObject* eff = lark::instantiate(objSendOrder, {at.x, at.y, 0});
    if (!eff) return;
    if (lark::GameObject* icon = childAt(eff, 0))
        if (auto* sprite = icon->getComponent<lark::SpriteRenderer>())
            if (const NongSan* it = hub ? hub->item(order.itemOrders[0].idVatphams) : nullptr)
                sprite->picture = it->iconMake;
    lark::Tween::move(*eff, {at.x + 2.6f, at.y + 0.4f, 0}, 1.2f, lark::Ease::InOutQuad);
    objSend = eff;
    lark::destroy(eff, 1.3f);
}

void OrderController::destroyObjSend() {
    if (objSend) lark::destroy(objSend.get());
    objSend.reset();
}

void OrderController::btnFinishClick() {
    const ListOrder* chosen = selected();
    if (!chosen || !dialogFinish) return;
    dialogFinish->setActive(true);
    setText(txtDialogFinish, std::to_string(chosen->kcFinist));
}

void OrderController::btnYesFinish() {
    auto* p = prefs();
    auto* hub = GameManagerControll::instance.get();
    const ListOrder* chosen = selected();
    if (!p || !hub || !chosen) return;
    if (p->getDiamod() < chosen->kcFinist) {
        lark::Vec3 at = dialogFinish ? dialogFinish->transform().position() : Until::centerCamera();
        hub->showObjText(at, Until::text("Không đủ kim cương", "Not enough diamod"), true);
        return;
    }
    ListOrder order = *chosen;
    p->addCoin(order.coint);
    p->addExp(order.exp);
    p->exceptDiamod(order.kcFinist);
    for (const ItemOrder& l : order.itemOrders) p->removeVpKho(l.idVatphams, l.soluong);
    p->newOrder(idBtnClick);
    load();
    checkOrder();
    btnNoFinishClick();
    showObjSend(order);
}

void OrderController::btnNoFinishClick() {
    if (!dialogFinish) return;
    if (auto* anim = dialogFinish->getComponent<lark::Animator>()) anim->setTrigger("close");
    startCoroutine(delayCloseFinish());
}

lark::Task OrderController::delayCloseFinish() {
    co_await lark::wait(0.5);
    show(dialogFinish.get(), false);
}

void OrderController::btnCompleteOrderClick() {
    auto* hub = GameManagerControll::instance.get();
    if (!hub) return;
    hub->_showDialog(2);
    load();
}

void OrderController::_camView() {
    auto* hub = GameManagerControll::instance.get();
    if (!hub || !hub->mainCam || !posOrder) return;
    lark::Vec3 at = posOrder->transform().position();
    lark::Tween::move(*hub->mainCam, {at.x, at.y + 1.2f, -40}, 0.8f);
}

void OrderController::huongdan() {
    auto* p = prefs();
    auto* hub = GameManagerControll::instance.get();
    if (!p || !hub || !p->checkHuongdan() || p->getBuocHuongdan() != 2) return;
    _camView();
    checkOrder();
    btnOrderClick(0);
    if (!PlayerPrefsController::tutCompleted() && posOrder)
        hub->sinhHand(0, posOrder->transform().position());
}

}  // namespace lm
