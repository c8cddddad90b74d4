/*
 * Handles the shop dialog: its tabs, its tutorial hints and a tap on each kind of goods.
 * Buildings, decorations, fences and roads go through createBought, which makes the object in move
 * mode with its price attached; MoveObj::saveData charges for it on confirm. Pets are paid for and
 * placed at once, and items only open a buy card. Until::checkInstanceObj, set by createBought and
 * cleared when the placement is confirmed, keeps a second object from being bought meanwhile.
 */
#include "game/building/ShopController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/building/BuildingHub.h"
#include "game/building/MoveObj.h"
#include "game/building/ObjIdMapPosInstance.h"
#include "game/building/SetOder.h"
#include "game/building/UnlockItem.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/livestock/LivestockHub.h"
#include "game/livestock/PetsControll.h"
#include "game/save/PlayerPrefsController.h"
#include "game/surroundings/GiengController.h"
#include "game/trade/SellItemKho.h"
#include "game/trade/TradeHub.h"

namespace lm {

namespace {
// Gives null for a missing parent or an index out of range, so the lookups below can be chained
// without tests in between.
lark::GameObject* childOf(lark::GameObject* g, int i) {
    return g && i >= 0 && i < g->childCount() ? g->child(i) : nullptr;
}
lark::GameObject* named(lark::GameObject* g, const std::string& name) {
    if (!g) return nullptr;
    for (int i = 0; i < g->childCount(); ++i)
        if (g->child(i)->name() == name) return g->child(i);
    return nullptr;
}
}  // namespace

void ShopController::awake() {
    if (BuildingHub* building = BuildingHub::current) building->shopController = this;
}

// Opening the shop matters only during the tutorial. Step 5 shows the factory hint while the
// tutorial is not completed; step 7 advances to 8, and opening the shop again at 8 shows the hand
// once more.
void ShopController::onEnable() {
    auto* p = prefs();
    Farm* f = farm();
    if (!p || !f || !p->checkHuongdan()) return;
    f->disbaleHandMap();
    int step = p->getBuocHuongdan();
    if (step == 5 && !PlayerPrefsController::tutCompleted() && posNhamay) posNhamay->setActive(true);
    if (step == 7 || step == 8) {
        p->setBuocHuongdan(8);
        if (handHd) handHd->setActive(true);
    }
}

// Takes down the buy card and both hints, so none of them is still there when the shop opens
// again.
void ShopController::onDisable() {
    destroyBuyCard();
    if (posNhamay) posNhamay->setActive(false);
    if (handHd) handHd->setActive(false);
}

// The card stands at the position its button had when tapped, so scrolling any list closes it.
void ShopController::update() {
    for (auto& s : scrolls)
        if (s && s->isDragging()) {
            ondragScrollItem();
            break;
        }
}

// Can be called with no card open; the handle is emptied either way.
void ShopController::destroyBuyCard() {
    if (objShowBuyItem) lark::destroy(objShowBuyItem.get());
    objShowBuyItem.reset();
}

void ShopController::message(const std::string& vi, const std::string& en) const {
    if (Farm* f = farm()) f->showObjText(Until::centerCamera(), Until::text(vi, en), true);
}

// Only compares and shows a message; nothing is deducted. Having exactly the price is enough.
bool ShopController::enoughCoin(int coint) const {
    if (prefs()->getCoin() >= coint) return true;
    message("Không đủ vàng", "Not enough gold");
    return false;
}

bool ShopController::enoughGem(int gem) const {
    if (prefs()->getGem() >= gem) return true;
    message("Không đủ đá quý", "Not enough gem");
    return false;
}

// Tabs are locked during the tutorial. The old tab is switched off before the new one is switched
// on, so tapping the open tab leaves it on. The pictures have their own bounds test because spTab
// may be shorter than tabScroll.
void ShopController::btnTabClick(int id) {
    auto* p = prefs();
    if (!p || p->checkHuongdan()) return;
    if (id < 0 || id >= static_cast<int>(tabScroll.size())) return;
    if (lark::GameObject* old = tabScroll[idTabOdl].get()) old->setActive(false);
    if (idTabOdl < static_cast<int>(spTab.size()) && spTab[idTabOdl]) spTab[idTabOdl]->picture = spTabOff;
    idTabOdl = id;
    if (lark::GameObject* now = tabScroll[id].get()) now->setActive(true);
    if (id < static_cast<int>(spTab.size()) && spTab[id]) spTab[id]->picture = spTabOn;
    destroyBuyCard();
}

// Makes the object at the centre of the view, at the lifted depth, and marks it as bought. The
// flag and the price must be set before MoveObj::start runs, because start() reads
// checkInstanceObj to choose between move mode and looking up a saved cell.
lark::GameObject* ShopController::createBought(const lark::Prefab& tpl, lark::GameObject* parent, int coint,
                                               int gem) {
    lark::Vec3 at = Until::centerCamera();
    lark::GameObject* obj = lark::instantiate(tpl, {at.x, at.y, SetOder::moveDepth}, parent);
    if (auto* m = obj->getComponent<MoveObj>()) {
        m->checkInstanceObj = true;
        m->coint = coint;
        m->gem = gem;
    }
    // A bought well starts its first cycle when it is made.
    if (auto* well = obj->getComponent<GiengController>()) well->checkInstanceObj = true;
    objInstance = obj;
    if (BuildingHub* building = BuildingHub::current) building->objInstance = obj;
    // Blocks further purchases, and long presses on placed objects, until MoveObj::leaveMoveMode
    // clears it.
    Until::checkInstanceObj = true;
    return obj;
}

// The button's idnha is an index into the farm's objNha. Locked buttons, and taps while another
// purchase is being placed, are ignored, and both currencies must suffice before anything is made.
void ShopController::btnItemBuildClick(UnlockItem* objbtn) {
    Farm* f = farm();
    auto* p = prefs();
    if (!f || !p || !objbtn || Until::checkInstanceObj || !objbtn->unlocked()) return;
    int i = objbtn->idnha;
    if (i < 0 || i >= static_cast<int>(f->objNha.size())) return;
    const ObjShop& entry = f->objNha[i];
    if (!enoughCoin(entry.coint) || !enoughGem(entry.gem)) return;
    lark::GameObject* obj = createBought(entry.obj, nullptr, entry.coint, entry.gem);
    if (Until::checkTagNhamay(obj->tag()))
        if (auto* ident = obj->getComponent<ObjIdMapPosInstance>())
            ident->setFactoryNumber(p->getIdNha(obj->tag() + std::to_string(ident->id)));
    if (p->checkHuongdan() && p->getBuocHuongdan() == 5) f->destroyHand();
    // Started on the farm rather than on this dialog, since the dialog is what it closes.
    f->startCoroutine(f->delayCloseDialog(gameObject(), false));
}

// Decorations cost coins only, so the gem price passed on is 0.
void ShopController::btnItemTrangtriClick(int id) {
    Farm* f = farm();
    if (!f || Until::checkInstanceObj || id < 0 || id >= static_cast<int>(f->objTrangtri.size())) return;
    const ObjShop& entry = f->objTrangtri[id];
    if (!enoughCoin(entry.coint)) return;
    f->startCoroutine(f->delayCloseDialog(gameObject(), false));
    createBought(entry.obj, tfTrangtri.get(), entry.coint, 0);
}

void ShopController::btnItemWallClick(int id) {
    Farm* f = farm();
    if (!f || Until::checkInstanceObj || id < 0 || id >= static_cast<int>(f->objWall.size())) return;
    const ObjShop& entry = f->objWall[id];
    if (!enoughCoin(entry.coint)) return;
    f->startCoroutine(f->delayCloseDialog(gameObject(), false));
    lark::GameObject* obj = createBought(entry.obj, tfHangrao.get(), entry.coint, 0);
    // Starts a fence at 0; MoveObj::saveData stores a fence's value as it is instead of working it
    // out from the scale.
    if (auto* m = obj->getComponent<MoveObj>()) m->localscale = 0;
}

// Roads share the fences' parent object.
void ShopController::btnItemRoadClick(int id) {
    Farm* f = farm();
    if (!f || Until::checkInstanceObj || id < 0 || id >= static_cast<int>(f->objRoad.size())) return;
    const ObjShop& entry = f->objRoad[id];
    if (!enoughCoin(entry.coint)) return;
    f->startCoroutine(f->delayCloseDialog(gameObject(), false));
    createBought(entry.obj, tfHangrao.get(), entry.coint, 0);
}

// Replaces the pet on show with the chosen one. An owned pet costs nothing to choose again; a new
// one is charged here, because pets have no placement to confirm. Without a spot to stand on,
// nothing happens.
void ShopController::btnItemPestClick(int id) {
    Farm* f = farm();
    auto* p = prefs();
    if (LivestockHub* livestock = LivestockHub::current; livestock && !objPosPes)
        objPosPes = livestock->objPosPes;
    if (!f || !p || id < 0 || id >= static_cast<int>(f->objPes.size()) || !objPosPes) return;
    f->destroyHand();
    const ObjShop& entry = f->objPes[id];
    bool bought = p->getBuyPets(id);
    if (!bought && (!enoughCoin(entry.coint) || !enoughGem(entry.gem))) return;
    // Has to be read before setPetsShow and setPets below overwrite the answer. Choosing the pet
    // already on show leaves checkInstance alone.
    bool wasCurrent = bought && p->getPetsShow() && p->getPets() == id;
    f->startCoroutine(f->delayCloseDialog(gameObject(), false));
    lark::GameObject* spot = objPosPes.get();
    // Runs from the last child to the first, so the remaining indexes stay valid even if a child
    // leaves the list at once.
    for (int i = spot->childCount() - 1; i >= 0; --i) lark::destroy(spot->child(i));
    lark::GameObject* pet = lark::instantiate(entry.obj, spot->transform().position(), spot);
    auto* pets = pet->getComponent<PetsControll>();
    if (pets && !wasCurrent) pets->checkInstance = true;
    p->setPetsShow(1);
    p->setPets(id);
    f->_camView(spot->transform().position());
    if (!bought) {
        p->exceptCoin(entry.coint);
        p->exceptGem(entry.gem);
        p->setBuyPets(id);
    }
    if (pets) pets->playSoundDV();
}

// Opens the buy card over the item's button without buying anything. Any earlier card is closed
// first, so at most one is open.
void ShopController::btnItemItemsClick(int id) {
    Farm* f = farm();
    auto* p = prefs();
    if (!f || !p || Until::checkInstanceObj) return;
    const NongSan* rec = f->item(id);
    if (!rec) return;
    if (p->getDiamod() < rec->kcpt) {
        message("Không đủ kim cương", "Not enough diamond");
        return;
    }
    destroyBuyCard();
    if (TradeHub* trade = TradeHub::current; trade && !objBuyItem) objBuyItem = trade->infoItemKho;
    // The card stands over the item's button, in the items tab; the warehouse's card in buy mode.
    lark::GameObject* tab = tabScroll.size() > tabItems ? tabScroll[tabItems].get() : nullptr;
    lark::GameObject* content = named(named(tab, "viewport"), "content");
    // Item 78 is child 0 and item 80 is child 2. An id with no button gives null, and the card
    // then opens at the centre of the view.
    lark::GameObject* btn = childOf(content, id - 78);
    lark::Vec3 at = btn ? btn->transform().position() : Until::centerCamera();
    // The card is placed half a unit to the left of that point and one unit above it.
    objShowBuyItem =
        SellItemKho::showBuyCard(objBuyItem, {at.x - 0.5f, at.y + 1, at.z}, tab, id, rec->giamua, spDiamod);
}

void ShopController::ondragScrollItem() {
    destroyBuyCard();
}

void ShopController::disableShop() {
    if (Farm* f = farm()) f->startCoroutine(f->delayCloseDialog(gameObject(), false));
}

void ShopController::describe(nlohmann::json& out) const {
    out["idTabOdl"] = idTabOdl;
    out["buyCard"] = static_cast<bool>(objShowBuyItem);
}

}  // namespace lm
