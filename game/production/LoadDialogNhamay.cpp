/*
 * Drives the factory panel for whichever factory is bound in nhamayControll: head countdown,
 * waiting slots, recipe card and speed-up. On opening, the factory resets the panel with
 * loadDefault, opens bought slots with loadBtnLock and starts the clock with chayDongho, in that
 * order. The countdown comes from the factory's timeClock, which this code only reads. idBtn
 * carries the chosen slot from the unlock click to themOsx, which stores the purchase and has the
 * factory redraw its goods.
 */
#include "game/production/LoadDialogNhamay.h"

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ads/UnlockPanel.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/production/DragItemMake.h"
#include "game/production/ItemMakeBtn.h"
#include "game/production/ItemMakeSp.h"
#include "game/production/NhamayControll.h"
#include "game/production/PanelParts.h"
#include "game/production/ProductionHub.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

using panel::itemOf;
using panel::lockOf;
using panel::setActive;
using panel::setDropEnabled;

namespace {

std::string twoDigits(int v) {
    return (v <= 9 ? "0" : "") + std::to_string(v);
}

}  // namespace

void LoadDialogNhamay::awake() {
    instance = this;
}

void LoadDialogNhamay::onDestroy() {
    // A newer panel may already have taken the handle, so only its current holder clears it.
    if (instance.get() == this) instance.reset();
}

// Puts the panel back to three locked slots with just the first one visible. loadBtnLock only
// opens slots and never locks one again, so without this reset a factory would show the slots
// bought for another.
void LoadDialogNhamay::loadDefault() {
    if (icon) icon->gameObject()->setActive(false);
    setActive(btnBuy.get(), false);
    setActive(objTimeLoad.get(), false);
    for (int k = 0; k < 3; ++k) {
        lark::GameObject* slot = btnLock[k].get();
        setActive(itemOf(slot), false);
        setActive(lockOf(slot), true);
        if (k > 0) setActive(slot, false);
    }
}

void LoadDialogNhamay::loadBtnLock() {
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    for (int k = 0; k < 3; ++k) {
        lark::GameObject* slot = btnLock[k].get();
        setDropEnabled(slot, false);
        if (p && p->getOsx(tagNhamay, idNhamay, k) == 1) {
            setActive(lockOf(slot), false);
            setDropEnabled(slot, true);
            // Slots are offered one after the other: with only slot 0 bought, slot 1 appears
            // locked and slot 2 stays hidden.
            if (k + 1 <= 2) setActive(btnLock[k + 1].get(), true);
        }
    }
}

void LoadDialogNhamay::loadVideoRecipes() {
    if (auto* unlock = gameObject()->getComponent<UnlockPanel>()) unlock->refreshSlots();
}

void LoadDialogNhamay::chayDongho() {
    demthoigian();
    // Stopping the old routine keeps a reopened panel from running two clocks at once.
    if (dongho_) stopCoroutine(dongho_);
    dongho_ = {};
    if (nhamayControll && nhamayControll->timeClock > 0) dongho_ = startCoroutine(tickDongho());
}

lark::Task LoadDialogNhamay::tickDongho() {
    while (nhamayControll && nhamayControll->timeClock > 0) {
        co_await lark::wait(1);
        demthoigian();
    }
    dongho_ = {};
}

// 45 gives 00:45, 65 gives 01:05, 3725 gives 1:2:5, and a negative value gives 00:00. Only the
// form without hours is padded.
std::string LoadDialogNhamay::formatClock(int r) {
    if (r < 0) r = 0;
    int h = r / 3600, m = (r % 3600) / 60, s = r % 60;
    if (h >= 1) return std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(s);
    if (m <= 0) return (s <= 9 ? "00:0" : "00:") + std::to_string(s);
    return twoDigits(m) + (s <= 9 ? ":0" : ":") + std::to_string(s);
}

void LoadDialogNhamay::demthoigian() {
    NhamayControll* n = nhamayControll.get();
    int r = n ? n->timeClock : 0;
    if (txtTime) {
        if (n && n->headHeld())
            txtTime->setText(Until::text("Chờ thu hoạch", "Collect first"));
        else
            txtTime->setText(formatClock(r));
    }
    int price = n ? n->getKcpt() : 1;
    if (txtDiamod) txtDiamod->setText(std::to_string(std::max(price, 1)));
    // The bar shows the share of time left: 30 of 120 seconds gives 0.25. The test on timeSP
    // avoids dividing by zero when no good is set.
    if (imgLoad)
        imgLoad->fillAmount = n && n->timeSP > 0 ? std::clamp(float(r) / float(n->timeSP), 0.f, 1.f) : 0;
    // A good that waits for room needs no speed-up.
    if (n && n->headHeld()) setActive(btnBuy.get(), false);
}

void LoadDialogNhamay::btnUnlockClick(int id) {
    if (id < 0 || id > 2) return;
    lark::GameObject* lock = lockOf(btnLock[id].get());
    // An open slot has its lock hidden, and a slot not yet offered is hidden as a whole, so
    // neither can be bought here.
    if (!lock || !lock->activeInHierarchy()) return;
    idBtn = id;
    kc = slotPrices[id];
    ProductionHub* production = ProductionHub::current;
    if (!production) return;
    production->setDialogMokhoaSx(kc);
    production->_showDialogThemOsx(this);
}

// Opens the slot that btnUnlockClick left in idBtn. The screen changes first and the purchase is
// then stored; no diamonds are taken here.
void LoadDialogNhamay::themOsx() {
    lark::GameObject* slot = btnLock[idBtn].get();
    setActive(itemOf(slot), false);
    setActive(lockOf(slot), false);
    setDropEnabled(slot, true);
    if (idBtn + 1 <= 2) setActive(btnLock[idBtn + 1].get(), true);
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    if (!p) return;
    p->themOsx(tagNhamay, idNhamay, idBtn, 1);
    std::cerr << "Thêm ô sx: " << tagNhamay << " " << idNhamay << " " << idBtn << "= "
              << p->getOsx(tagNhamay, idNhamay, idBtn) << "\n";
    // Goods queued beyond the open slots show up now that there is room.
    if (NhamayControll* n = nhamayControll.get()) n->loadNextItemMake();
}

void LoadDialogNhamay::btnItemClick(lark::GameObject* objItemMake) {
    // One card at a time; the old one goes even when the click brings no new one.
    desTroyInfo();
    if (!objItemMake || !infoItemMake) return;
    lark::Vec3 at = objItemMake->transform().position();
    lark::GameObject* card = lark::instantiate(infoItemMake, at, gameObject());
    if (!card) return;
    info = card;
    auto* sp = card->getComponent<ItemMakeSp>();
    auto* recipe = objItemMake->getComponent<ItemMakeBtn>();
    Farm* f = farm();
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    int idsp = 0;
    if (auto* d = objItemMake->getComponent<DragItemMake>()) idsp = d->idsp;
    if (sp) {
        const NongSan* rec = f ? f->item(idsp) : nullptr;
        if (recipe) sp->itemNedd = recipe->itemNedd;
        sp->nameSp = rec ? Until::text(rec->nameV, rec->nameE) : "";
        sp->timePt = rec ? rec->timept : 0;
        sp->slKho = p ? p->getVpKho(idsp) : 0;
        sp->show();
    }
    float z = 5;
    if (lark::Camera* cam = lark::Camera::main()) z = cam->orthographicSize;
    // A camera size of 3.5 gives 1.3, sizes from 4 to 5 give 1.5, and others, 3 included, give 1.
    // Without a camera the size counts as 5.
    float scale = (z > 3 && z < 4) ? 1.3f : (z >= 4 && z <= 5 ? 1.5f : 1.0f);
    card->transform().setLocalScale({scale, scale, 1});
}

void LoadDialogNhamay::update() {
    lark::GameObject* card = info.get();
    if (!card || !card->activeInHierarchy() || !lark::Input::pointerHeld()) return;
    if (!lark::RectTransform::of(*card).containsScreenPoint(lark::Input::pointerPosition())) desTroyInfo();
}

void LoadDialogNhamay::desTroyInfo() {
    if (info) lark::destroy(info.get());
    info.reset();
}

void LoadDialogNhamay::btnBuyClick() {
    if (NhamayControll* n = nhamayControll.get()) n->btnBuyKcpt();
    if (Farm* f = farm()) f->disbaleHandMap();
    // The purchase may have changed the head good, so the text, price and bar are drawn again.
    demthoigian();
}

void LoadDialogNhamay::btnNextClick() {
    lark::ScrollRect* s = scrollRect.get();
    if (!s) return;
    s->setHorizontalNormalizedPosition(s->horizontalNormalizedPosition() + 0.01f);
    // The velocity has the opposite sign to the position step: moving on through the strip is plus
    // 0.01 with a negative x.
    s->setVelocity({-1000, 0});
}

void LoadDialogNhamay::dragScrollHo(int i) {
    lark::ScrollRect* s = scrollRect.get();
    if (!s) return;
    if (i <= 0) {
        s->setHorizontalNormalizedPosition(s->horizontalNormalizedPosition() - 0.01f);
        s->setVelocity({200, 0});
    } else {
        s->setHorizontalNormalizedPosition(s->horizontalNormalizedPosition() + 0.01f);
        s->setVelocity({-200, 0});
    }
}

void LoadDialogNhamay::describe(nlohmann::json& out) const {
    out["idNhamay"] = idNhamay;
    out["tagNhamay"] = tagNhamay;
    out["idBtn"] = idBtn;
    out["kc"] = kc;
}

}  // namespace lm
