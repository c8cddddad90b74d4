/*
 * Carries a placeable object from press to saved cell. onMouseDown starts longPress, which leads
 * through enterMove to enterMoveMode, while start() sets up much the same mode at once for a
 * bought object. During the move onMouseDrag picks postarget, the trigger callbacks fill blockers_
 * and so decide checkVacham and checkSave, and onMouseUp settles the object through standOn.
 * saveData then frees the old cell with removeData, records the new one and calls leaveMoveMode.
 * Three cells are kept apart: posOdl to fall back to, posCurrent now occupied, postarget wanted.
 * The flags in Until are shared with the other objects and the shop.
 */
#include "game/building/MoveObj.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ViewMapping.h"
#include "engine/time/Time.h"
#include "engine/time/Tween.h"
#include "game/building/BuildingHub.h"
#include "game/building/MouseDownHangrao.h"
#include "game/building/MouseDownLuoi.h"
#include "game/building/MoveParts.h"
#include "game/building/ObjIdMapPosInstance.h"
#include "game/building/SetOder.h"
#include "game/building/haveindication.h"
#include "game/core/Farm.h"
#include "game/core/TouchCamera.h"
#include "game/core/Until.h"
#include "game/livestock/ChuongController.h"
#include "game/save/PlayerPrefsController.h"
#include "game/surroundings/GiengController.h"
#include "game/ui/SoundController.h"

namespace lm {

namespace {

using lark::GameObject;

constexpr int soundPlace = 4;

}  // namespace

// The match is exact and case-sensitive. A tag missing from the list never blocks, so a new kind
// of object that must not be overlapped has to be added here; fences and roads are listed and
// therefore block each other too.
bool MoveObj::checkVachamTag(const std::string& tag) {
    static const char* const blocking[] = {
        "douong",        "nha",       "thucong",  "gieng",   "odat-khoa", "nuongthit",  "rac",    "lonuong",
        "hangraoInstan", "maythucan", "maysua",   "lockmap", "nhakho",    "roadInstan", "thomay", "nhamay",
        "odat",          "chuong",    "trangtri", "odat3",   "cay",       "odat2",      "daubep"};
    for (const char* b : blocking)
        if (tag == b) return true;
    return false;
}

bool MoveObj::isPiece() const {
    const std::string& tag = gameObject()->tag();
    return tag == "hangraoInstan" || tag == "roadInstan";
}

// These are the objects for which showButtonMove withholds the first button once they are placed.
bool MoveObj::isFactoryOrPen() const {
    const std::string& tag = gameObject()->tag();
    return Until::checkTagNhamay(tag) || tag == "chuong";
}

// Fence and road pieces keep their picture on the separate object visual, so the parts and the
// animator are looked up there. Without a holder or a MoveParts the handles end up null, which is
// why tint, setSpritesLayer and the animator calls test them first.
void MoveObj::loadSpriteAnim() {
    GameObject* g = gameObject();
    GameObject* holder = isPiece() ? visual.get() : g;
    MoveParts* parts = holder ? holder->getComponent<MoveParts>() : nullptr;
    mSprite = parts ? parts->sprite.get() : nullptr;
    mSprite2 = parts ? parts->shadow.get() : nullptr;
    anim = holder ? holder->getComponent<lark::Animator>() : nullptr;
}

// Takes x and y from the cell but keeps the object's own z, so gliding to a cell does not by
// itself change the drawing depth.
lark::Vec3 MoveObj::cellPos(MouseDownLuoi* cell) const {
    lark::Vec3 p = cell->transform().position();
    return {p.x, p.y, transform().position().z};
}

// A placed object finds its cell by using idluoinow as a child index of tfLuoi, so the order of
// the children must agree with the idLuoi that standOn and saveData store. An index out of range
// leaves posCurrent and posOdl empty. A bought object skips this and keeps posCreate as its way
// back.
void MoveObj::start() {
    BuildingHub* b = BuildingHub::current;
    if (b) {
        tfLuoi = b->tfLuoi;
        groupBtnMove = b->groupBtnMove;
    }
    color = lark::Color::hex(0xFF1717FF);
    noColor = lark::Color::hex(0xFFFFFFFF);
    posCreate = transform().position();
    if (!checkInstanceObj && tfLuoi && idluoinow >= 0 && idluoinow < tfLuoi->childCount()) {
        posCurrent = tfLuoi->child(idluoinow)->getComponent<MouseDownLuoi>();
        posOdl = posCurrent;
    }
    // A box set beforehand is kept; otherwise the last trigger box in the list is taken.
    if (!boxClick) {
        for (auto* box : gameObject()->getComponents<lark::BoxCollider2D>())
            if (box->isTrigger) boxClick = box;
    }
    loadSpriteAnim();
    if (!checkInstanceObj) return;
    _addRigitboby();
    if (b) b->tatBoxClick(false);
    if (boxClick) boxClick->setEnabled(false);
    if (anim) anim->setBool("move", true);
    demMove = true;
    checkMove = true;
    // checkInstanceObj is still true here, so the first button stays on even for a factory or a
    // pen.
    showButtonMove(true);
    if (auto* order = gameObject()->getComponent<SetOder>()) order->sortingLayer("move");
    if (b) {
        b->setParent(gameObject());
        b->moveObj = this;
    }
}

// Records where the press began and, for an object at rest, starts the long-press wait. An object
// already in move mode only prepares the next drag, and while another object is moving the press
// goes no further, so two objects cannot be moved at once.
void MoveObj::onMouseDown() {
    if (Until::showPanel || lark::Input::isPointerOverUI()) return;
    lark::Vec2 pointer = lark::Input::pointerWorldPosition();
    lark::Vec3 at = transform().position();
    dist = lark::ViewMapping::worldToScreen({at.x, at.y});
    lark::Vec2 screen = lark::Input::pointerPosition();
    posX = screen.x - dist.x;
    posY = screen.y - dist.y;
    // Keeps the grabbed point under the finger. With the object at (3, 2) and the finger at (3.5,
    // 2.5) the offset is (-0.5, -0.5), so a finger dragged to (6, 4) puts the object at (5.5,
    // 3.5).
    offset = lark::Vec2{at.x, at.y} - pointer;
    pressPoint_ = pointer;
    dragged_ = false;
    checkEndpolygon = true;
    if (demMove) TouchCamera::checkCamFollow = true;
    if (demMove || Until::moveObj) return;
    posStart = posCurrent ? posCurrent->transform().position() : at;
    checkMouseUpMove = false;
    // No long press is offered while a bought object still waits for its place. An earlier wait is
    // stopped first, so quick repeated presses leave a single one running.
    if (!checkInstanceObj && !Until::checkInstanceObj) {
        if (stopdem) stopCoroutine(stopdem);
        stopdem = startCoroutine(longPress());
    }
    mouseTime = static_cast<float>(lark::Time::time());
    vitricu = pointer;
}

lark::Task MoveObj::longPress() {
    co_await lark::wait(0.5);
    float since = static_cast<float>(lark::Time::time()) - mouseTime;
    // A finger that has already lifted is no long press.
    if (!lark::Input::pointerHeld()) co_return;
    if ((lark::Input::pointerWorldPosition() - vitricu).length() >= 0.2f || since <= 0.4f) co_return;
    setSpritesLayer("move");
    if (!effectmove && PlayerPrefsController::tutCompleted() && imgmuiten) {
        lark::Vec3 at = transform().position();
        Farm* f = farm();
        // Kinds listed in the farm's objNha array get the marker 2 units up, others 1. The test
        // compares the address of the array getArrObj returns, not its contents.
        float rise = f && f->getArrObj(gameObject()->tag()) == &f->objNha ? 2.0f : 1.0f;
        effectmove = lark::instantiate(imgmuiten, {at.x, at.y + rise, SetOder::moveDepth - 1});
        if (animMove) stopCoroutine(animMove);
        animMove = startCoroutine(enterMove());
    } else if (effectmove) {
        effectmove->setActive(true);
    }
}

lark::Task MoveObj::enterMove() {
    if (gameObject()->compareTag("chuong"))
        if (Farm* f = farm()) f->destroyHand();
    co_await lark::wait(0.8);
    // A release normally stops this routine in onMouseUp; the flag set by releaseMark is a second
    // guard for a release during the wait.
    if (checkMouseUpMove) co_return;
    enterMoveMode();
}

// Puts a placed object into the state that start() gives a bought one. No rigid body is added yet;
// the first real drag does that.
void MoveObj::enterMoveMode() {
    BuildingHub* b = BuildingHub::current;
    if (b) b->tatBoxClick(false);
    if (boxClick) boxClick->setEnabled(false);
    Until::moveObj = true;
    if (anim) {
        anim->setBool("move", true);
        anim->setBool("put", false);
    }
    // Must be set before showButtonMove, which reads checkMove to recognise a placed factory or
    // pen and hide its first button.
    checkMove = true;
    demMove = true;
    checkVacham = false;
    // A placed object may be confirmed where it stands, say after a flip.
    if (posCurrent) {
        postarget = posCurrent;
        checkSave = true;
    }
    showButtonMove(true);
    if (auto* order = gameObject()->getComponent<SetOder>()) order->sortingLayer("move");
    if (b) {
        b->moveObj = this;
        b->objInstance = gameObject();
    }
}

// Holds the release flag up for one second. A new press clears it earlier in onMouseDown.
lark::Task MoveObj::releaseMark() {
    checkMouseUpMove = true;
    co_await lark::wait(1);
    checkMouseUpMove = false;
}

// Drops the body after a press that never became a drag. A drag sets delayDestroyRigit, and then
// the body stays until leaveMoveMode, so overlaps go on being reported between one drag and the
// next.
lark::Task MoveObj::delayRemoveBody() {
    co_await lark::wait(0.5);
    if (!delayDestroyRigit) _DestroyRigitbody();
}

lark::Task MoveObj::delayDepth() {
    co_await lark::wait(0.2);
    lark::Vec3 p = transform().position();
    transform().setPosition({p.x, p.y, -10});
}

// Waits 0.4 s because the glide takes 0.3 s: the sorting order comes from the height, which is
// final only once the object has arrived.
lark::Task MoveObj::delayReload() {
    co_await lark::wait(0.4);
    if (auto* order = gameObject()->getComponent<SetOder>()) order->reloadOrder();
}

// Outside move mode a release cancels the long press and puts the layers back. In move mode it
// decides where the object lands: it stays put if no cell was ever reached, goes back if it is
// blocked, and otherwise glides to postarget. Nothing is saved here; that waits for saveData.
void MoveObj::onMouseUp() {
    if (!demMove) {
        startCoroutine(releaseMark());
        // Whatever the routines were waiting for, the finger is up now.
        if (stopdem) stopCoroutine(stopdem);
        if (animMove) stopCoroutine(animMove);
        stopdem = {};
        animMove = {};
        if (checkMove) {
            if (BuildingHub* b = BuildingHub::current) b->tatBoxClick(true);
            if (boxClick) boxClick->setEnabled(true);
            Until::moveObj = false;
        }
        setSpritesLayer("Default");
        if (auto* order = gameObject()->getComponent<SetOder>()) order->sortingLayer("Default");
        checkMove = false;
    } else {
        checkMouseUpMove = false;
        if (!postarget && !checkVacham) {
            // Not yet over any cell: it stays where it is.
        } else if (checkVacham) {
            std::cerr << "Va chạm vật => quay về vị trí ban đầu :) \n";
            // posOdl is the last cell known to be good: the saved one for a placed object, the
            // latest unblocked landing for a bought one.
            if (posOdl) {
                glideTo(cellPos(posOdl.get()));
                standOn(posOdl.get());
            } else {
                // Bought and never put on a cell: back to where the shop made it.
                glideTo({posCreate.x, posCreate.y, transform().position().z});
                postarget.reset();
            }
            startCoroutine(delayDepth());
            TouchCamera::checkCamFollow = false;
        } else {
            MouseDownLuoi* target = postarget.get();
            glideTo(cellPos(target));
            standOn(target);
            TouchCamera::checkCamFollow = false;
            startCoroutine(delayReload());
            // A bought object has no saved cell, so each good landing becomes its new fallback. A
            // placed object keeps posOdl on its saved cell until the move is confirmed, because
            // removeData needs that cell to erase the old record.
            if (checkInstanceObj) posOdl = posCurrent;
            if (auto* p = prefs(); p && p->checkHuongdan() && p->getBuocHuongdan() == 5)
                if (Farm* f = farm()) f->huongdanclickdatnha();
        }
    }
    if (effectmove) lark::destroy(effectmove.get());
    effectmove.reset();
    startCoroutine(delayRemoveBody());
}

// Hands the occupation from one cell to the next: the previous cell is freed only if it is a
// different one, then the new one is taken. Setting postarget as well lets a confirm straight
// after a fallback save the cell the object went back to.
void MoveObj::standOn(MouseDownLuoi* cell) {
    if (posCurrent && posCurrent.get() != cell) posCurrent->endBoxLuoi(true);
    cell->endBoxLuoi(false);
    idluoinow = cell->idLuoi;
    posCurrent = cell;
    postarget = cell;
}

void MoveObj::glideTo(lark::Vec3 to) {
    lark::Tween::move(*gameObject(), to, glideSeconds, lark::Ease::Linear);
}

void MoveObj::onMouseDrag() {
    if (Until::showPanel || lark::Input::isPointerOverUI() || !demMove) return;
    // A finger held still is no drag: a long press must not pull the object onto the next cell.
    lark::Vec2 pointer = lark::Input::pointerWorldPosition();
    if (!dragged_ && (pointer - pressPoint_).length() < dragStart) return;
    dragged_ = true;
    TouchCamera::checkCamFollow = true;
    delayDestroyRigit = true;
    checkMove = true;
    _addRigitboby();
    if (boxClick) boxClick->setEnabled(false);
    // A glide left over from the last release would otherwise fight the finger over the position.
    lark::Tween::killAll(*gameObject());
    lark::Vec3 at = transform().position();
    lark::Vec3 pos{pointer.x + offset.x, pointer.y + offset.y, at.z};
    // While blocked, no new cell is chosen and the object follows the finger freely, so postarget
    // keeps the last cell found while it was clear.
    if (!checkVacham) {
        int ground = lark::LayerMask::getMask({"ground"});
        if (auto hit = lark::Physics2D::raycast({pos.x, pos.y}, {0, 1}, 1, ground))
            if (auto* cell = hit.collider->gameObject()->getComponent<MouseDownLuoi>()) {
                postarget = cell;
                lark::Vec3 c = cell->transform().position();
                // Pulls halfway to the cell: with the finger's position at x = 2 and the cell at x
                // = 3 the object shows at 2.5. The position is worked out afresh from the finger
                // on each call, so the pull does not add up.
                pos.x += (c.x - pos.x) * 0.5f;
                pos.y += (c.y - pos.y) * 0.5f;
            }
    }
    transform().setPosition(pos);
    if (auto* p = prefs(); p && p->checkHuongdan() && p->getBuocHuongdan() == 5)
        if (Farm* f = farm()) f->destroyHand();
}

// Collects blockers from the repeated stay callback, so an object already underneath when the move
// begins is caught too. The search keeps each collider in the list once, which lets a single exit
// remove it.
void MoveObj::onTriggerStay(lark::Collider2D& other) {
    if (!checkMove || !demMove || !checkVachamTag(other.gameObject()->tag())) return;
    if (std::find(blockers_.begin(), blockers_.end(), &other) == blockers_.end())
        blockers_.emplace_back(&other);
    blockedChanged();
}

// Drops the collider that was left, along with handles whose collider no longer exists.
void MoveObj::onTriggerExit(lark::Collider2D& other) {
    if (!checkMove) return;
    blockers_.erase(
        std::remove_if(blockers_.begin(), blockers_.end(),
                       [&](const lark::Handle<lark::Collider2D>& h) { return !h || h.get() == &other; }),
        blockers_.end());
    blockedChanged();
}

// Blocked exactly while something it may not overlap is under it, whatever order the overlaps come in.
void MoveObj::blockedChanged() {
    // Colliders destroyed or switched off during the overlap may never report an exit, so they are
    // weeded out here. With two blockers under the object, leaving one still leaves it blocked by
    // the other.
    blockers_.erase(
        std::remove_if(blockers_.begin(), blockers_.end(),
                       [](const lark::Handle<lark::Collider2D>& h) { return !h || !h->enabled(); }),
        blockers_.end());
    checkVacham = !blockers_.empty();
    // An enabled click box means the object is not being moved, so neither the tint nor checkSave
    // may change.
    if (boxClick && boxClick->enabled()) return;
    tint(checkVacham ? color : noColor);
    checkSave = !checkVacham;
}

void MoveObj::tint(const lark::Color& c) {
    if (mSprite) mSprite->color = c;
}

void MoveObj::setSpritesLayer(const std::string& layer) {
    for (auto* s : {mSprite.get(), mSprite2.get(), conSprite.get()})
        if (s) s->sortingLayerName = layer;
}

// Fences turn through their own component and may need a new order; everything else is mirrored by
// changing the sign of its x scale, which saveData later reduces to 1 or -1.
void MoveObj::changRotation() {
    if (gameObject()->compareTag("hangraoInstan")) {
        if (auto* fence = gameObject()->getComponent<MouseDownHangrao>()) fence->rotation();
        if (auto* order = gameObject()->getComponent<SetOder>()) order->reloadOrder();
        return;
    }
    // Negating keeps whatever bounce an animation is running on the scale; the facing is the sign.
    lark::Vec3 s = transform().localScale();
    transform().setLocalScale({s.x == 0 ? 1.0f : -s.x, s.y, s.z});
}

// Shows or hides the group and its first three buttons. The first stays hidden for a factory or
// pen that was already placed, so such a building cannot be given the action behind that button.
void MoveObj::showButtonMove(bool check) {
    if (!groupBtnMove) return;
    bool placedBuilding = !checkInstanceObj && checkMove && isFactoryOrPen();
    for (int i = 0; i < groupBtnMove->childCount() && i < 3; ++i) {
        GameObject* btn = groupBtnMove->child(i);
        bool shown = i == 0 && placedBuilding ? false : check;
        btn->setActive(shown);
        if (shown)
            if (auto* a = btn->getComponent<lark::Animator>()) a->setBool("hiden", !check);
    }
    groupBtnMove->setActive(check);
}

// Does nothing if a body is already there, so each drag step may call it. A pen's animals are
// switched off before the body is added, and gravity is zero so that the object stays where the
// finger puts it.
void MoveObj::_addRigitboby() {
    if (gameObject()->getComponent<lark::Rigidbody2D>()) return;
    if (auto* pen = gameObject()->getComponent<ChuongController>()) pen->setActiveConvat(false);
    gameObject()->addComponent<lark::Rigidbody2D>()->gravityScale = 0;
}

void MoveObj::_DestroyRigitbody() {
    if (auto* body = gameObject()->getComponent<lark::Rigidbody2D>()) gameObject()->scene().destroy(body);
    delayDestroyRigit = false;
    TouchCamera::checkCamFollow = false;
}

// Frees the cells the object held and erases its saved record. An object that was never on a cell
// has no posOdl, so for it only the buttons are hidden. saveData calls this first, before it
// writes the new cell.
void MoveObj::removeData() {
    showButtonMove(false);
    PlayerPrefsController* p = prefs();
    // The cell it stood on during the move is free again too; confirm takes it back at once.
    if (posCurrent && posCurrent != posOdl) posCurrent->endBoxLuoi(true);
    if (!posOdl) return;
    posOdl->endBoxLuoi(true);
    if (p) p->removeObjLuoi(posOdl->idLuoi);
}

// Confirms the move. It refuses with a message when there is no target cell or something blocks
// it, and the object then stays in move mode. Otherwise it frees the old place, charges a new
// object, updates the records of its kind, and leaves move mode.
void MoveObj::saveData() {
    Farm* f = farm();
    BuildingHub* b = BuildingHub::current;
    PlayerPrefsController* p = prefs();
    if (!f || !b || !p) return;
    if (!postarget || !checkSave) {
        f->showObjText(Until::centerCamera(), Until::text("Không đủ chỗ trống", "There is no space"), true);
        return;
    }
    SoundController::play(soundPlace);
    const std::string& tag = gameObject()->tag();
    if (p->checkHuongdan()) {
        if (tag == "maythucan") {
            f->LevelUp(3);
            p->setBuocHuongdan(6);
            f->destroyHand();
        }
        if (p->getBuocHuongdan() == 8) {
            p->setBuocHuongdan(9);
            if (GameObject* pen = gameObject()->scene().findWithTag("chuong")) {
                f->_camView(pen->transform().position());
                if (!PlayerPrefsController::tutCompleted()) f->sinhHand(0, pen->transform().position());
            }
        }
    }
    if (auto* ind = gameObject()->getComponent<haveindication>()) ind->hide();
    b->tatBoxClick(true);
    if (boxClick) boxClick->setEnabled(true);
    // Remembered now because leaveMoveMode clears checkInstanceObj, and the payment and unlock
    // steps apply only to a new object.
    bool wasNew = checkInstanceObj;
    removeData();

    auto* ident = gameObject()->getComponent<ObjIdMapPosInstance>();
    int id = ident ? ident->id : 0;
    MouseDownLuoi* target = postarget.get();
    int c = target->idLuoi;
    // Only the side it faces is stored: a scale of -1.05 becomes -1. A fence keeps the localscale
    // it already has, since it is not mirrored.
    if (tag != "hangraoInstan") localscale = transform().localScale().x < 0 ? -1.0f : 1.0f;
    // Has to follow removeData, which has just freed this same cell if the object is confirmed
    // where it stood.
    target->endBoxLuoi(false);
    idluoinow = c;

    // The price set by ShopController::createBought is taken only here, so a purchase that is not
    // confirmed costs nothing.
    if (wasNew) {
        p->exceptCoin(coint);
        p->exceptGem(gem);
    }
    bool building = f->getArrObj(tag) == &f->objNha;
    bool factory = Until::checkTagNhamay(tag);
    if (wasNew && building && ident) {
        // Each further building of a kind raises the stored level by 7. With levelUnlock 5 and a
        // stored 0, the first one stores 12 and the second 19.
        if (p->getBuildingObj(tag, id)) {
            p->setLevelUnlockObj(tag, id, p->getLevelUnlockObj(tag, id) + 7);
        } else {
            p->setBuildingObj(tag, id, 1);
            p->setLevelUnlockObj(tag, id, ident->levelUnlock + p->getLevelUnlockObj(tag, id) + 7);
        }
        if (factory) {
            p->saveIdNhamayLuoi(idluoinow, ident->idLuoi);
            p->addIdNha(tag + std::to_string(id));
        }
    }
    if (factory && ident) p->saveIdNhamayLuoi(idluoinow, ident->idLuoi);
    if (auto* pen = gameObject()->getComponent<ChuongController>()) {
        const std::string& name = gameObject()->name();
        if (p->getLandauxaychuong(name)) {
            p->landauxaychuong(name, 1);
            ChuongController::choThucan(name);
        }
        // Its animals' stamps go with it from the cell it stood on.
        pen->movePen(idluoinow);
    }
    if (auto* well = gameObject()->getComponent<GiengController>()) {
        // The old cell number must be passed on before idgieng is overwritten.
        well->changePosition(well->idgieng, idluoinow);
        well->idgieng = idluoinow;
    }

    leaveMoveMode();
    posOdl = target;
    posCurrent = target;
    p->saveObjLuoi(tag, id, localscale, c);
    if (auto* order = gameObject()->getComponent<SetOder>()) order->reloadOrder();
}

// Undoes what start() or enterMoveMode set up, both on the object and in the shared flags.
// Clearing Until::checkInstanceObj lets the shop sell again, and clearing Until::moveObj lets
// other objects be moved.
void MoveObj::leaveMoveMode() {
    checkInstanceObj = false;
    if (anim) {
        anim->setBool("move", false);
        anim->setBool("put", true);
    }
    setSpritesLayer("Default");
    if (auto* order = gameObject()->getComponent<SetOder>()) order->sortingLayer("Default");
    // The confirm may come in the middle of a glide. Stopping it would leave the object between
    // cells, so it is set exactly onto posCurrent.
    lark::Tween::killAll(*gameObject());
    if (posCurrent) {
        lark::Vec3 c = posCurrent->transform().position();
        lark::Vec3 at = transform().position();
        transform().setPosition({c.x, c.y, at.z});
    }
    _DestroyRigitbody();
    // Once checkMove is false, onTriggerExit ignores exits, so an entry left here could make the
    // next move start out blocked.
    blockers_.clear();
    Until::checkInstanceObj = false;
    Until::moveObj = false;
    demMove = false;
    checkMove = false;
    showButtonMove(false);
    // Repeated after the snap because the depth is taken from y, which may have changed since the
    // first call.
    if (auto* order = gameObject()->getComponent<SetOder>()) order->sortingLayer("Default");
}

void MoveObj::describe(nlohmann::json& out) const {
    out["idluoinow"] = idluoinow;
    out["demMove"] = demMove;
    out["checkMove"] = checkMove;
    out["checkInstanceObj"] = checkInstanceObj;
    out["checkVacham"] = checkVacham;
    out["checkSave"] = checkSave;
    out["localscale"] = localscale;
    // Here and for posOdl, -1 stands for no cell.
    out["postarget"] = postarget ? postarget->idLuoi : -1;
    out["posOdl"] = posOdl ? posOdl->idLuoi : -1;
    out["coint"] = coint;
    out["gem"] = gem;
}

}  // namespace lm
