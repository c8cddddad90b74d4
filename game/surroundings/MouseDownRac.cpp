/*
 * Clears a piece of debris with the tool its object name calls for. A tap stores the piece in the
 * hub and opens the tool popup. The dragged tool then reaches onTriggerStay, which spends one
 * stocked item and calls xoa, or with none left opens the dialog whose yes answer calls xoa from
 * the hub. xoa saves the result first, then starts the coroutine that plays the effects and
 * destroys the object.
 */
#include "game/surroundings/MouseDownRac.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "game/core/Farm.h"
#include "game/field/HatgiongForllow.h"
#include "game/save/PlayerPrefsController.h"
#include "game/surroundings/LockmapControll.h"
#include "game/surroundings/MouseDownLockmap.h"
#include "game/surroundings/SurroundingsHub.h"
#include "game/ui/SoundController.h"
#include "game/ui/WorldTap.h"

namespace lm {

namespace {

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

// Matching is by case-sensitive prefix, so renaming an object changes its tool. The space in "ho "
// is part of the prefix, and a kind outside 0 to 3 matches nothing.
bool MouseDownRac::checkMapIdvpName(int idvp, const std::string& name) {
    switch (idvp) {
        case 0:
            return startsWith(name, "nam") || startsWith(name, "ho ");
        case 1:
            return startsWith(name, "sto");
        case 2:
            return startsWith(name, "Cay");
        case 3:
            return startsWith(name, "co1") || startsWith(name, "co2");
        default:
            return false;
    }
}

// Kind 0 is the fallback, so the loop starts at 1: "co2" fails kinds 1 and 2 and gives 3, while a
// name that fits none of them gives 0.
int MouseDownRac::idvpOfName(const std::string& name) {
    for (int i = 1; i < 4; ++i)
        if (checkMapIdvpName(i, name)) return i;
    return 0;
}

// Returns a warehouse id, a different numbering from the tool kinds 0 to 3; -1 means there is no
// farm.
int MouseDownRac::itemOfName(const std::string& name) {
    Farm* f = farm();
    if (!f) return -1;
    if (startsWith(name, "Cay")) return f->idCua;
    if (startsWith(name, "sto")) return f->idThuocno;
    if (startsWith(name, "co")) return f->idKeo;
    return f->idXeng;
}

void MouseDownRac::start() {
    if (gameObject()->getComponent<lark::Animator>()) startCoroutine(delayAnim());
}

void MouseDownRac::describe(nlohmann::json& out) const {
    out["idrac"] = idrac;
    out["idVpPhamap"] = idVpPhamap;
    out["vacham"] = vacham;
}

// The random pause of up to 1.5 seconds keeps pieces that start together from moving in step. The
// animator is looked up again afterwards because it may be gone by then.
lark::Task MouseDownRac::delayAnim() {
    auto* anim = gameObject()->getComponent<lark::Animator>();
    anim->setEnabled(false);
    co_await lark::wait(lark::Engine::instance()->random().range(0.0f, 1.5f));
    if (auto* a = gameObject()->getComponent<lark::Animator>()) a->setEnabled(true);
}

void MouseDownRac::loadIdvp() {
    idVpPhamap = idvpOfName(gameObject()->name());
}

void MouseDownRac::onMouseDown() {
    WorldTap::touchDown(mouseTime, vitricu);
}

void MouseDownRac::onMouseUp() {
    if (!WorldTap::touchUp(mouseTime, vitricu)) return;
    SoundController::play(0);
    SurroundingsHub* surroundings = SurroundingsHub::current;
    if (!surroundings) return;
    surroundings->mouseDownRac = this;
    loadIdvp();
    surroundings->_sinhCVPhamap(gameObject(), idVpPhamap);
}

lark::Task MouseDownRac::delayVacham() {
    vacham = false;
    co_await lark::wait(2);
    vacham = true;
}

void MouseDownRac::onTriggerStay(lark::Collider2D& other) {
    lark::GameObject* tool = other.gameObject();
    if (!vacham || clearing_ || !tool || !tool->compareTag("vatpham")) return;
    auto* follow = tool->getComponent<HatgiongForllow>();
    if (!follow) return;
    // The two-second pause begins before the tool is checked, so a wrong tool uses it up too, and
    // a tool held over the piece is not tried on every contact.
    startCoroutine(delayVacham());
    if (!checkMapIdvpName(follow->idHatgiong, gameObject()->name())) return;
    SurroundingsHub* surroundings = SurroundingsHub::current;
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    if (!surroundings || !p) return;
    surroundings->mouseDownRac = this;
    loadIdvp();
    int item = itemOfName(gameObject()->name());
    if (p->getVpKho(item) <= 0) {
        // With its touch area off, this dragged tool stops triggering pieces while the dialog is
        // up.
        if (auto* area = tool->getComponent<lark::CircleCollider2D>()) area->setEnabled(false);
        surroundings->showDialogBuyVatpham(idVpPhamap);
        return;
    }
    // The item is paid here and not in xoa, because the dialog's path pays with a diamond instead.
    p->removeVpKho(item, 1);
    xoa(follow->idHatgiong);
}

void MouseDownRac::xoa(int idvp) {
    // A second call ends here, so the record and the experience point are given once.
    if (clearing_) return;
    clearing_ = true;
    // The experience comes with the record of the clearing; the animation only shows it.
    if (PlayerPrefsController* p = PlayerPrefsController::instance.get(); p && mouseDownLockmap) {
        p->xoarac(mouseDownLockmap->idmap, idrac);
        p->addExp(1);
    }
    startCoroutine(delayXoarac(idvp));
}

lark::Task MouseDownRac::delayXoarac(int idvp) {
    clearing_ = true;
    // The position is kept from before the waits, and both effects below use it.
    lark::Vec3 at = gameObject()->transform().position();
    if (LockmapControll* m = LockmapControll::instance.get())
        if (idvp >= 0 && idvp < static_cast<int>(m->animvatpham.size()) && m->animvatpham[idvp])
            if (lark::GameObject* anim = lark::instantiate(m->animvatpham[idvp], at))
                lark::destroy(anim, 1.2f);
    // The piece stays in the scene for another 1.7 seconds (1 + 0.7), so its touch area goes
    // first.
    if (auto* area = gameObject()->getComponent<lark::PolygonCollider2D>()) area->setEnabled(false);
    const std::string& name = gameObject()->name();
    bool tree = checkMapIdvpName(2, name);
    if (tree) {
        SoundController::play(19);
        if (auto* a = gameObject()->getComponent<lark::Animator>()) a->setTrigger("caydo");
    }
    co_await lark::wait(1);
    Farm* f = farm();
    if (checkMapIdvpName(1, name)) {
        SoundController::play(20);
        if (f) f->playEff(4, at);
    } else {
        SoundController::play(18);
        if (f) f->playEff(0, at);
    }
    co_await lark::wait(0.7);
    if (f) f->_sinhObjThuhoach(gameObject(), 0, "rac");
    lark::destroy(gameObject());
}

}  // namespace lm
