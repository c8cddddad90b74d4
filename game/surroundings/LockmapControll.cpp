/*
 * Sells and opens the locked map areas. showDialogBuy keeps the chosen area and its prices,
 * btnYesBuyClick checks them against the player's means, pays and records the purchase, and
 * delayUnlockMap then plays the opening. Everything that must last is stored before the animation
 * starts, so a quit during it loses nothing.
 */
#include "game/surroundings/LockmapControll.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/ui/Text.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/save/PlayerPrefsController.h"
#include "game/surroundings/MouseDownLockmap.h"

namespace lm {

void LockmapControll::awake() {
    instance = this;
}

void LockmapControll::onDestroy() {
    // Only the registered manager clears the handle, so an old one destroyed late does not remove
    // its successor.
    if (instance == this) instance.reset();
}

void LockmapControll::start() {
    for (auto& a : arrLockmap) {
        auto* area = a ? a->getComponent<MouseDownLockmap>() : nullptr;
        // An area bought in an earlier session must not offer itself for sale again.
        if (area && area->bought() && area->boxClick) area->boxClick->setEnabled(false);
    }
}

void LockmapControll::describe(nlohmann::json& out) const {
    out["idmap"] = idmap;
    out["coin"] = coin;
    out["gem"] = gem;
}

void LockmapControll::showDialogBuy(int id, int c, int g, float x, float y, float z) {
    if (txtCoin) txtCoin->setText(std::to_string(c));
    if (txtGem) txtGem->setText(std::to_string(g));
    // The confirmation reads these fields and not the dialog's texts, so they have to be set each
    // time the dialog opens.
    idmap = id;
    coin = c;
    gem = g;
    poiteff = {x, y, z};
    if (dialogBuy) dialogBuy->setActive(true);
    Until::showPanel = true;
}

void LockmapControll::btnNoBuyClick() {
    if (Farm* f = farm()) f->startCoroutine(f->delayCloseDialog(dialogBuy, false));
}

void LockmapControll::btnYesBuyClick() {
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    Farm* f = farm();
    // idmap is -1 until a dialog has been shown, and it indexes arrLockmap later, so the range is
    // checked before any payment.
    if (!p || !f || idmap < 0 || idmap >= static_cast<int>(arrLockmap.size())) return;
    lark::Vec3 cam = Until::centerCamera();
    // Both balances are checked before either is charged. At a price of 500 gold and 3 gems, a
    // player with 600 gold and 2 gems gets the message and keeps all the gold.
    if (p->getCoin() < coin) {
        f->showObjText({cam.x, cam.y, 0}, Until::text("Không đủ vàng", "Not enough gold"), true);
        return;
    }
    if (p->getGem() < gem) {
        f->showObjText({cam.x, cam.y, 0}, Until::text("Không đủ đá quý", "Not enough gem"), true);
        return;
    }
    // One opening at a time, and an area once bought stays bought: a second confirmation pays nothing.
    if (opening_ || PlayerPrefsController::store().getInt(MouseDownLockmap::keyOf(idmap)) == 1) return;
    Until::showPanel = false;
    if (dialogBuy) dialogBuy->setActive(false);
    f->hidenButton(false);
    p->exceptCoin(coin);
    p->exceptGem(gem);
    // The area and its tools are recorded with the payment; the opening only shows them.
    PlayerPrefsController::store().setInt(MouseDownLockmap::keyOf(idmap), 1);
    p->addKho(f->idCua, 1);
    p->addKho(f->idThuocno, 2);
    f->loadUIMain();
    startCoroutine(delayUnlockMap());
}

lark::Task LockmapControll::delayUnlockMap() {
    opening_ = true;
    int id = idmap;
    lark::GameObject* obj = arrLockmap[id].get();
    auto* area = obj ? obj->getComponent<MouseDownLockmap>() : nullptr;
    Farm* f = farm();
    if (!area || !f) {
        // The flag has to be cleared on this way out too; left set, it would block every later
        // purchase.
        opening_ = false;
        co_return;
    }
    if (area->boxClick) area->boxClick->setEnabled(false);
    area->_camView();
    f->playEff(5, obj->transform().position());
    // The camera takes 0.5 s to arrive, so the area is in view before the opening effect appears.
    co_await lark::wait(1);
    f->_sinhObjThuhoach(obj, 0, "momap");
    if (area->boxClick) area->boxClick->setEnabled(false);
    // The purchase is already recorded, so this finds the area bought, switches on its children's
    // touch areas and hides the lock.
    area->loadBoxClick();
    opening_ = false;
}

}  // namespace lm
