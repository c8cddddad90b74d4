/*
 * Rebuilds placed objects from the grid's records and runs the move buttons on the current one.
 * loadObjLuoi walks the cells, instantiates each recorded shop entry, groups it through setParent
 * and hands the cell index to its components. tatBoxClick reaches placed objects only through
 * those groups, so an object left outside them keeps its collider state. btnRemoveClick ends the
 * work on an object by clearing both handles and the shared move flags.
 */
#include "game/building/BuildingHub.h"

#include <iostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "game/building/MouseDownHangrao.h"
#include "game/building/MouseDownLuoi.h"
#include "game/building/MoveObj.h"
#include "game/building/ObjIdMapPosInstance.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/livestock/ChuongController.h"
#include "game/save/PlayerPrefsController.h"
#include "game/surroundings/GiengController.h"
#include "game/ui/SoundController.h"

namespace lm {

namespace {
constexpr int soundRemove = 9;
constexpr int effRemove = 3;
}  // namespace

void BuildingHub::btnRotationClick() {
    if (moveObj) moveObj->changRotation();
}

// Looks at direct children only. Placed objects are switched through MoveObj's boxClick, fixed
// buildings through their own polygon collider.
void BuildingHub::tatBoxClick(bool check) {
    for (auto* group : {tfTrangtri.get(), tfChuong.get(), tfNhamay.get(), tfHangrao.get()}) {
        if (!group) continue;
        for (int i = 0; i < group->childCount(); ++i)
            if (auto* m = group->child(i)->getComponent<MoveObj>(); m && m->boxClick)
                m->boxClick->setEnabled(check);
    }
    if (lark::GameObject* house = tfHouse.get())
        for (int i = 0; i < house->childCount(); ++i)
            if (auto* poly = house->child(i)->getComponent<lark::PolygonCollider2D>())
                poly->setEnabled(check);
}

// An object whose tag matches no group, or whose group is not set, stays under its present parent.
void BuildingHub::setParent(lark::GameObject* obj) {
    if (!obj) return;
    const std::string& tag = obj->tag();
    lark::GameObject* group = nullptr;
    if (tag == "trangtri")
        group = tfTrangtri.get();
    else if (Until::checkTagNhamay(tag) || tag == "gieng")
        group = tfNhamay.get();
    else if (tag == "chuong")
        group = tfChuong.get();
    else if (tag == "hangraoInstan" || tag == "roadInstan")
        group = tfHangrao.get();
    if (group && obj->parent() != group) obj->setParent(group);
}

void BuildingHub::btnTickClick() {
    if (moveObj) moveObj->saveData();
}

void BuildingHub::btnRemoveClick() {
    auto* p = PlayerPrefsController::instance.get();
    // Nothing is removed while checkHuongdan() is true or when the preferences are absent.
    if (!p || p->checkHuongdan()) return;
    lark::GameObject* obj = objInstance.get();
    if (!obj) return;
    // removeData and the effect's position both need the object, so it is destroyed only after
    // them.
    if (auto* m = obj->getComponent<MoveObj>()) m->removeData();
    if (Farm* f = farm()) f->playEff(effRemove, obj->transform().position());
    // MouseDownLuoi ignores releases while either flag is set, so both are cleared for the grid to
    // respond again.
    Until::checkInstanceObj = false;
    Until::moveObj = false;
    tatBoxClick(true);
    SoundController::play(soundRemove);
    lark::destroy(obj);
    objInstance.reset();
    moveObj.reset();
}

void BuildingHub::loadObjLuoi() {
    auto* p = PlayerPrefsController::instance.get();
    Farm* f = farm();
    lark::GameObject* grid = tfLuoi.get();
    if (!p || !f || !grid) return;
    lark::Scene& scene = grid->scene();
    // A cell's id is its child index, the same number its record is read by. Reordering the grid's
    // children would therefore move saved objects to other cells.
    for (int i = 0; i < grid->childCount(); ++i)
        if (auto* cell = grid->child(i)->getComponent<MouseDownLuoi>()) cell->idLuoi = i;
    for (int i = 0; i < grid->childCount(); ++i) {
        if (!p->getObjLuoi(i)) continue;
        std::string tag = p->getTagObjLuoi(i);
        int id = p->getIdObjLuoi(i);
        float r = p->getRotationLuoi(i);
        lark::GameObject* cellObj = grid->child(i);
        // A disabled collider is what marks the cell as taken.
        if (auto* cell = cellObj->getComponent<MouseDownLuoi>()) cell->endBoxLuoi(false);
        std::vector<ObjShop>* arr = f->getArrObj(tag);
        if (!arr) continue;
        if (id < 0 || id >= static_cast<int>(arr->size()) || !(*arr)[id].obj) {
            std::cerr << "cell " << i << " names " << tag << " " << id << ", which the shop does not have\n";
            continue;
        }
        lark::Vec3 at = cellObj->transform().position();
        // The cell's y is also used as z, so depth follows the position on the map: a cell at y
        // -2.5 places its object at z -2.5, whatever the cell's own z is.
        lark::GameObject* obj = scene.instantiate((*arr)[id].obj, {at.x, at.y, at.y});
        // The record must name the kind the template builds; another kind would be put on the wrong shelf.
        if (obj->tag() != tag) {
            std::cerr << "cell " << i << " says " << tag << " but shop entry " << id << " is " << obj->tag()
                      << "\n";
            scene.destroy(obj);
            if (auto* cell = cellObj->getComponent<MouseDownLuoi>()) cell->endBoxLuoi(true);
            continue;
        }
        setParent(obj);
        auto* m = obj->getComponent<MoveObj>();
        if (m) m->idluoinow = i;
        if (tag == "hangraoInstan") {
            // For a fence the stored rotation is a variant index: 2 shows objHangrao[2].
            if (auto* fence = obj->getComponent<MouseDownHangrao>()) fence->loadHangrao(r);
        } else {
            // For other kinds only the sign counts for the scale: -1 mirrors the object, and 0 is
            // treated as 1, giving the normal facing.
            obj->transform().setLocalScale({r == 0 ? 1.0f : (r < 0 ? -1.0f : 1.0f), 1, 1});
            if (m) m->localscale = r == 0 ? 1.0f : r;
        }
        auto* ident = obj->getComponent<ObjIdMapPosInstance>();
        // Factories take their number from the record; pens and wells below use the cell index
        // instead.
        if (ident && Until::checkTagNhamay(tag)) ident->setFactoryNumber(p->getIdNhamayLuoi(i));
        if (auto* pen = obj->getComponent<ChuongController>()) pen->idChuong = i;
        if (auto* well = obj->getComponent<GiengController>()) well->idgieng = i;
    }
}

}  // namespace lm
