/*
 * Implements the services that scene parts reach through farm(): catalogue lookups, short-lived
 * pop-ups, effects, camera moves and dialogs. Pop-ups are created from prefabs, filled through
 * their MessageParts and handed to settlePopup, which schedules their removal. Opening a dialog
 * also sets the shared flags in TouchCamera and Until and slides the button bars away;
 * closeAllDialog undoes none of that. The tutorial hand and the small popup are held by handles
 * that are tested before use.
 */
#include "game/core/Farm.h"

#include <iostream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PopupParts.h"
#include "game/core/TouchCamera.h"
#include "game/core/Until.h"

namespace lm {

namespace {

// A message pop-up follows the zoom, may stand above the interface, and goes after 2 s.
void settlePopup(lark::GameObject* obj, const MessageParts* parts, bool checkCanvas) {
    // Without parts or a canvas the scaling is skipped, but the pop-up is still scheduled for
    // removal below.
    if (lark::GameObject* canvasObj = parts ? parts->canvas.get() : nullptr) {
        lark::Vec3 s = canvasObj->transform().localScale();
        float k = Until::getSize();
        canvasObj->transform().setLocalScale({s.x * k, s.y * k, s.z});
        if (checkCanvas)
            if (auto* canvas = canvasObj->getComponent<lark::Canvas>()) canvas->sortingLayerName = "Canvas";
    }
    lark::destroy(obj, 2);
}

}  // namespace

void scaleBySize(lark::GameObject* obj) {
    float s = Until::getSize();
    lark::Vec3 scale = obj->transform().localScale();
    obj->transform().setLocalScale({scale.x * s, scale.y * s, scale.z});
}

void Farm::takePopupSlot(lark::GameObject* popup) {
    // Passing the popup that already holds the slot must not destroy it, hence the comparison.
    if (dialogTime && dialogTime.get() != popup) lark::destroy(dialogTime.get());
    dialogTime = popup;
}

void showPicture(lark::GameObject* obj, const std::string& picture) {
    if (!obj) return;
    // A sprite takes precedence: an object with both components only has its sprite changed.
    if (auto* sprite = obj->getComponent<lark::SpriteRenderer>())
        sprite->picture = picture;
    else if (auto* image = obj->getComponent<lark::Image>())
        image->picture = picture;
}

// The pointer leads into the catalogue's own vector, so it must not be kept across a change to
// that vector. Callers have to handle null.
const NongSan* Farm::item(int id) const {
    if (id < 0 || id >= catalogueSize()) {
        std::cerr << "item id " << id << " is not in the catalogue\n";
        return nullptr;
    }
    return &dataNongSan.data[id];
}

// The result points at this object's own array, so edits through it change the shop. Factories,
// pens and the well share objNha; pets have no tag here, so objPes is not reachable this way.
std::vector<ObjShop>* Farm::getArrObj(const std::string& tag) {
    if (Until::checkTagNhamay(tag) || tag == "chuong" || tag == "gieng") return &objNha;
    if (tag == "trangtri") return &objTrangtri;
    if (tag == "hangraoInstan") return &objWall;
    if (tag == "roadInstan") return &objRoad;
    return nullptr;
}

void Farm::showObjText(lark::Vec3 pos, const std::string& txt, bool checkCanvas) {
    if (!objText) return;
    lark::GameObject* obj = lark::instantiate(objText, {pos.x, pos.y, 0});
    if (!obj) return;
    auto* parts = obj->getComponent<MessageParts>();
    if (parts && parts->text) parts->text->setText(txt);
    settlePopup(obj, parts, checkCanvas);
}

void Farm::showObjAddCGD(lark::Vec3 pos, int cgd, const std::string& coint_gem_diamod, bool checkCanvas) {
    if (!objAddCGD) return;
    lark::GameObject* obj = lark::instantiate(objAddCGD, {pos.x, pos.y, 0});
    if (!obj) return;
    auto* parts = obj->getComponent<MessageParts>();
    if (parts && parts->text) parts->text->setText("+ " + std::to_string(cgd));
    // The spelling "diamod" must match exactly; any word other than it and "gem" shows the coin
    // picture at index 0.
    int which = coint_gem_diamod == "gem" ? 1 : (coint_gem_diamod == "diamod" ? 2 : 0);
    if (parts) showPicture(parts->icon.get(), spCGD[which]);
    settlePopup(obj, parts, checkCanvas);
}

bool Farm::randomVatpham() {
    lark::Random& random = lark::Engine::instance()->random();
    int a = random.range(0, 10);
    int b = random.range(0, 10);
    // Succeeds only when two separate draws from the same range agree.
    return a == b;
}

int Farm::getIdVatpham() {
    return lark::Engine::instance()->random().range(idCua, idSpeedTime);
}

void Farm::playEff(int id, lark::Vec3 pos) {
    if (id < 0 || id >= static_cast<int>(arEff.size()) || !arEff[id]) {
        std::cerr << "playEff: there is no effect " << id << "\n";
        return;
    }
    // The effect is removed after 1.5 s, so a longer one is cut off.
    if (lark::GameObject* eff = lark::instantiate(arEff[id], pos)) lark::destroy(eff, 1.5f);
}

void Farm::playAnimNhakho() {
    if (animNhakho) animNhakho->setTrigger("addsp");
}

void Farm::_camView(lark::Vec3 pos) {
    if (!mainCam) return;
    // Aims 1.2 units above the target and sets z to -40 whatever pos.z holds; the move takes half
    // a second.
    lark::Tween::move(*mainCam, {pos.x, pos.y + 1.2f, -40}, 0.5f);
}

lark::GameObject* Farm::dialogAt(int id) const {
    if (id < 0 || id >= static_cast<int>(dialog.size()) || !dialog[id]) {
        std::cerr << "there is no dialog " << id << " in the dialog table\n";
        return nullptr;
    }
    return dialog[id].get();
}

void Farm::_showDialog(int id) {
    lark::GameObject* d = dialogAt(id);
    // Returning before the flags are set matters: a missing dialog would otherwise leave the
    // buttons hidden with nothing open to close.
    if (!d) return;
    d->setActive(true);
    TouchCamera::checkCamFollow = true;
    Until::showPanel = true;
    hidenButton(true);
}

void Farm::_showDialog(int idNhamay, int id) {
    lark::GameObject* d = dialogAt(idNhamay);
    if (!d) return;
    d->setActive(true);
    if (auto* parts = d->getComponent<PanelsParts>()) {
        // The old panel goes off before the new one comes on, so reopening the same id, where both
        // are one object, ends with it visible.
        if (lark::GameObject* old = parts->panel(idPanelCu)) old->setActive(false);
        if (lark::GameObject* now = parts->panel(id)) now->setActive(true);
    }
    TouchCamera::checkCamFollow = true;
    Until::showPanel = true;
    hidenButton(true);
    // Stored only after the old panel was hidden, since that step needs the previous id. One value
    // serves every dialog with panels.
    idPanelCu = id;
}

void Farm::closeAllDialog() {
    // Only the objects are hidden: showPanel, checkCamFollow and the button bars keep their state,
    // so they must be restored separately.
    for (auto& d : dialog)
        if (d) d->setActive(false);
}

void Farm::hidenButton(bool check) {
    for (auto& a : animBtn)
        if (a) a->setBool("hiden", check);
}

void Farm::hidenUIMain(bool check) {
    for (auto& b : {btnShop, btnRewards})
        if (b)
            if (auto* a = b->getComponent<lark::Animator>()) a->setBool("hiden", check);
}

void Farm::destroyHand() {
    if (hand) lark::destroy(hand.get());
    hand.reset();
    // Also empties the popup slot, so a popup opened through takePopupSlot disappears together
    // with the hand.
    if (dialogTime) lark::destroy(dialogTime.get());
    dialogTime.reset();
}

void Farm::disbaleHandMap() {
    for (auto& h : objHandMap)
        if (h) h->setActive(false);
}

}  // namespace lm
