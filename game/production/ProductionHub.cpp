/*
 * Carries a product out of a recipe strip and sells locked waiting slots. The dragged object holds
 * its product number in HatgiongForllow, where VachamOsx reads it when the object touches a drop
 * target. A purchase spans several calls that share state: _showDialogThemOsx stores the panel,
 * setDialogMokhoaSx puts the price in f->kc, and btnYesMothemOsxClick reads both.
 */
#include "game/production/ProductionHub.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/Farm.h"
#include "game/core/TouchCamera.h"
#include "game/core/Until.h"
#include "game/field/HatgiongForllow.h"
#include "game/production/ItemMakeBtn.h"
#include "game/production/LoadDialogNhamay.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

namespace {

constexpr int dialogThemOsx = 6;
constexpr std::uint32_t shortTint = 0xFFB3A7FF;  // a product whose materials are short

}  // namespace

// id only picks the picture; idsp is the number that travels with the object and ends up in the
// stored queue.
lark::GameObject* ProductionHub::_sinhObjMake(lark::Vec3 pos, int id, int idsp) {
    TouchCamera::checkCamFollow = true;
    if (!objMake) return nullptr;
    lark::GameObject* product = lark::instantiate(objMake, pos);
    if (!product) return nullptr;
    objMakeDrag = product;
    if (auto* sprite = product->getComponent<lark::SpriteRenderer>()) {
        Farm* f = farm();
        const NongSan* rec = f ? f->item(id) : nullptr;
        sprite->picture = rec ? rec->iconMake : "";
        ItemMakeBtn* recipe = Until::itemMakeBtn.get();
        // The tint is decided once, when the drag begins. VachamOsx asks checkMake() again at the
        // drop, so the colour informs the player but does not decide anything.
        if (recipe && !recipe->checkMake()) sprite->color = lark::Color::hex(shortTint);
    }
    if (auto* follow = product->getComponent<HatgiongForllow>()) {
        follow->idHatgiong = idsp;
        follow->checkItemMake = true;
    }
    float size = Until::getSize();
    lark::Vec3 s = product->transform().localScale();
    product->transform().setLocalScale({s.x * size, s.y * size, 1});
    return product;
}

void ProductionHub::_showDialogThemOsx(LoadDialogNhamay* obj) {
    panelSx = obj;
    if (Farm* f = farm()) f->_showDialog(dialogThemOsx);
    setBox2DPanelSx(false);
}

void ProductionHub::setDialogMokhoaSx(int k) {
    Until::checkShowDialogChild = true;
    Farm* f = farm();
    if (!f) return;
    f->kc = k;
    lark::GameObject* d = f->dialogAt(dialogThemOsx);
    if (lark::GameObject* price = d ? d->find("panel/price/txt") : nullptr)
        if (auto* t = price->getComponent<lark::Text>()) t->setText(std::to_string(k));
}

void ProductionHub::btnYesMothemOsxClick() {
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    Farm* f = farm();
    lark::GameObject* d = f ? f->dialogAt(dialogThemOsx) : nullptr;
    LoadDialogNhamay* panel = panelSx.get();
    // idBtn must name one of the three lockable slots, 0 to 2; with any other value the call ends
    // before anything is charged.
    if (!p || !d || !panel || panel->idBtn < 0 || panel->idBtn > 2) return;
    // The slot this answer buys: once it is open, a second answer pays nothing.
    if (p->getOsx(panel->tagNhamay, panel->idNhamay, panel->idBtn) == 1) return;
    // A balance equal to the price is enough: 20 diamonds buy a slot at 20, while 19 show the
    // message and leave the dialog open.
    if (p->getDiamod() < f->kc) {
        f->showObjText(d->transform().position(), Until::text("Không đủ kim cương", "Not enough diamod"),
                       true);
        return;
    }
    Until::checkShowDialogChild = false;
    panel->themOsx();
    p->exceptDiamod(f->kc);
    f->loadUIMain();
    f->startCoroutine(f->delayCloseDialog(d, true));
}

// Pair each off call with an on call before the next off, because off rebuilds box2DOn from the
// colliders enabled at that moment.
void ProductionHub::setBox2DPanelSx(bool check) {
    if (!check) {
        // Only the colliders that were on come back on: a locked or filled slot stays closed to drops.
        box2DOn.clear();
        for (auto& c : box2D)
            if (c && c->enabled()) {
                box2DOn.push_back(c);
                c->setEnabled(false);
            }
        return;
    }
    for (auto& c : box2DOn)
        if (c) c->setEnabled(true);
    box2DOn.clear();
}

}  // namespace lm
