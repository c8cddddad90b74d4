/*
 * Handles one animal pen on the grid. A tap is split into press and release through WorldTap; on
 * release the pen either starts a coroutine that collects from its ready animals in turn or opens
 * the feed popup. The animals hold their own state, so moving the pen hands both cell ids on to
 * each of them. Static helpers turn a pen's object name into a feed item and stock its first
 * units.
 */
#include "game/livestock/ChuongController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/field/FieldTutorial.h"
#include "game/livestock/LivestockHub.h"
#include "game/livestock/MouseDownConvat.h"
#include "game/save/PlayerPrefsController.h"
#include "game/ui/PictureParts.h"
#include "game/ui/WorldTap.h"

namespace lm {

void ChuongController::awake() {
    instance = this;
}

void ChuongController::describe(nlohmann::json& out) const {
    out["idChuong"] = idChuong;
    out["idtuita"] = idtuita;
    out["convat"] = static_cast<int>(convat.size());
    out["idconvat"] = idconvat;
}

// Must keep the same two conditions as delayThuhoach(), or a tap could start a run that collects
// nothing.
bool ChuongController::checkThuhoachConvat() const {
    for (const auto& c : convat)
        if (c && c->trangthai == Trangthai::thuhoach && c->checkThuhoach) return true;
    return false;
}

void ChuongController::thuhoachconvat() {
    // A second tap while a run goes on would start another run over the same animals.
    if (collecting_) return;
    startCoroutine(delayThuhoach());
}

lark::Task ChuongController::delayThuhoach() {
    collecting_ = true;
    // The index is a member, so describe() shows how far the run has come. The pause follows
    // skipped animals too: four animals take 0.8 s in total. Each handle is resolved only on its
    // own turn, since an animal may go away during the waits.
    for (idconvat = 0; idconvat < static_cast<int>(convat.size()); ++idconvat) {
        MouseDownConvat* c = convat[idconvat].get();
        if (c && c->trangthai == Trangthai::thuhoach && c->checkThuhoach) c->thuhoach();
        co_await lark::wait(0.2);
    }
    idconvat = 0;
    collecting_ = false;
}

void ChuongController::showCanvasTA() {
    LivestockHub* livestock = LivestockHub::current;
    Farm* f = farm();
    if (!livestock || !f) return;
    lark::Vec3 p = gameObject()->transform().position();
    livestock->_sinhObjCanvasTuiTA(idtuita, p.x, p.y, p.z);
    // The hub call returns nothing, so the popup is read back from the farm's dialogTime.
    objCanvasTuiTA = f->dialogTime;
}

void ChuongController::sinhTuiThucAn(lark::Vec3 pos, const std::string& picture) {
    if (!objTuithucan) return;
    lark::GameObject* fx = lark::instantiate(objTuithucan, pos);
    if (!fx) return;
    if (auto* parts = fx->getComponent<PictureParts>(); parts && parts->picture)
        parts->picture->picture = picture;
    lark::destroy(fx, 1.5f);
}

void ChuongController::setActiveConvat(bool check) {
    for (std::size_t i = 0; i < convat.size() && i < 4; ++i)
        if (convat[i]) convat[i]->gameObject()->setActive(check);
}

void ChuongController::changeAnimail(int idluoicu, int idluoimoi) {
    for (auto& c : convat)
        if (c) c->changeConvat(idluoicu, idluoimoi);
}

void ChuongController::movePen(int idluoimoi) {
    // Kept before idChuong is overwritten, because the animals need both the old and the new cell.
    int idluoicu = idChuong;
    setActiveConvat(true);
    idChuong = idluoimoi;
    changeAnimail(idluoicu, idluoimoi);
}

// Compares only the first ten characters, so "4.chuongbo(Clone)" gives 21. A table key longer than
// ten characters could never match.
int ChuongController::feedOfName(const std::string& objName) {
    static const std::pair<const char*, int> table[] = {
        {"1.chuongga", 19}, {"2.chuonglo", 20}, {"4.chuongbo", 21}, {"7.chuongcu", 22},
        {"11.chuongg", 23}, {"13.chuongd", 24}, {"15.chuongb", 25}};
    std::string head = objName.substr(0, 10);
    for (const auto& [prefix, id] : table)
        if (head == prefix) return id;
    return -1;
}

void ChuongController::choThucan(const std::string& objName) {
    int id = feedOfName(objName);
    if (id < 0) return;
    if (PlayerPrefsController* p = PlayerPrefsController::instance.get()) p->addKho(id, 4);
}

void ChuongController::onMouseDown() {
    WorldTap::touchDown(mouseTime, vitricu);
}

void ChuongController::onMouseUp() {
    if (!WorldTap::touchUp(mouseTime, vitricu)) return;
    Until::chuongController = this;
    if (!convat.empty() && convat[0]) convat[0]->playSoundAnimal();
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    // At step 9, until the tutorial is recorded as completed, a tap also asks for hand 5 on this
    // pen. The callback may be unset, hence the last test.
    if (p && p->checkHuongdan() && p->getBuocHuongdan() == 9 &&
        PlayerPrefsController::store().getInt("TutCompletd", 0) == 0 && FieldTutorial::delaySinhhand)
        FieldTutorial::delaySinhhand(5, gameObject());
    if (checkThuhoachConvat())
        thuhoachconvat();
    else
        showCanvasTA();
}

}  // namespace lm
