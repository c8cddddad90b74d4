/*
 * Makes the scene objects of the livestock part: the feed popup, the feed bag dragged from it, the
 * stored pet and a pet's time popup. Both popups pass through the farm's shared popup slot, which
 * is emptied before the new one is made, and are destroyed after 4 s. The feed item's id travels
 * from the popup to its drag button, and a bag receives it in its HatgiongForllow.
 */
#include "game/livestock/LivestockHub.h"

#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/NongSan.h"
#include "game/core/Farm.h"
#include "game/core/TouchCamera.h"
#include "game/core/Until.h"
#include "game/field/DonghoGame.h"
#include "game/field/DragLuoiliem.h"
#include "game/field/FieldHub.h"
#include "game/field/HatgiongForllow.h"
#include "game/field/ToolPopupParts.h"
#include "game/livestock/PetsControll.h"
#include "game/save/PlayerPrefsController.h"
#include "game/ui/PictureParts.h"

namespace lm {

void LivestockHub::_sinhObjCanvasTuiTA(int idtui, float x, float y, float z) {
    Farm* f = farm();
    if (!f) return;
    f->takePopupSlot(nullptr);
    if (!objDragTuithucan) return;
    lark::GameObject* popup = lark::instantiate(objDragTuithucan, {x, y, z});
    if (!popup) return;
    f->takePopupSlot(popup);
    // May be null for an unknown id; the popup then opens without a new icon, still with its id
    // and count.
    const NongSan* feed = f->item(idtui);
    if (auto* parts = popup->getComponent<ToolPopupParts>()) {
        if (parts->icon && feed) parts->icon->picture = feed->iconMake;
        if (DragLuoiliem* drag = parts->btn.get()) {
            drag->idtuita = idtui;
            drag->thucan = true;
        }
        if (auto* p = PlayerPrefsController::instance.get(); p && parts->count)
            parts->count->setText(std::to_string(p->getVpKho(idtui)));
    }
    lark::destroy(popup, 4);
    scaleBySize(popup);
}

// Called for every drag event, yet makes at most one bag while tuita is alive. The bag appears at
// the pointer, so only z of the given position is used.
void LivestockHub::_sinhtuithucan(int idtui, float x, float y, float z) {
    (void)x;
    (void)y;
    TouchCamera::checkCamFollow = true;
    Farm* f = farm();
    // Dragging replaces the guiding hand, so it is removed even when the bag already exists.
    if (f && f->hand) lark::destroy(f->hand.get());
    if (f) f->hand.reset();
    // The bag made at the first drag event follows the finger; making it again at the button on every
    // later event would park it over the animals under the popup for a physics step each frame.
    if (tuita) return;
    if (!objTuithucan) return;
    lark::Vec2 at = lark::Input::pointerWorldPosition();
    lark::GameObject* bag = lark::instantiate(objTuithucan, {at.x, at.y, z});
    if (!bag) return;
    tuita = bag;
    if (auto* follow = bag->getComponent<HatgiongForllow>()) follow->idHatgiong = idtui;
    if (const NongSan* feed = f ? f->item(idtui) : nullptr)
        if (auto* parts = bag->getComponent<PictureParts>(); parts && parts->picture)
            parts->picture->picture = feed->iconMake;
}

void LivestockHub::loadPest() {
    auto* p = PlayerPrefsController::instance.get();
    Farm* f = farm();
    if (!p || !f || !p->getPetsShow()) return;
    const std::vector<ObjShop>& objPes = f->objPes;
    int id = p->getPets();
    // The stored number is checked against the present list, since an index outside it or an entry
    // without a prefab can't be instantiated.
    if (id < 0 || id >= static_cast<int>(objPes.size()) || !objPes[id].obj) {
        std::cerr << "the stored pet " << id << " is not in the pet list; no pet is shown\n";
        return;
    }
    // Without objPosPes the pet stands at the origin and has no parent.
    lark::Vec3 at = objPosPes ? objPosPes->transform().position() : lark::Vec3{};
    lark::instantiate(objPes[id].obj, at, objPosPes.get());
}

// Reuses the field's canvasTime popup for a pet, so without a current FieldHub nothing is shown.
void LivestockHub::showCVPets(lark::GameObject* obj, int timeLife) {
    FieldHub* field = FieldHub::current;
    Farm* f = farm();
    if (!obj || !f || !field || !field->canvasTime) return;
    f->takePopupSlot(nullptr);
    lark::Vec3 p = obj->transform().position();
    // Slightly left of and above the pet: one at (3, 2) gets its popup at (2.8, 3).
    lark::GameObject* popup = lark::instantiate(field->canvasTime, {p.x - 0.2f, p.y + 1.0f, p.z});
    if (!popup) return;
    f->takePopupSlot(popup);
    if (auto* dongho = popup->getComponentInChildren<DonghoGame>(true)) {
        auto* pet = obj->getComponent<PetsControll>();
        // The full cycle length is set before _Dem() is given timeLife; an object without
        // PetsControll counts as 0.
        dongho->timeCay = pet ? pet->timept : 0;
        dongho->_Dem(timeLife);
    }
    // A pet's cycle can be neither bought nor shortened: no title, price or buttons.
    if (lark::GameObject* panel = popup->find("panel"))
        for (const char* name : {"title", "btnBuy", "btnSpeedTime"})
            if (lark::GameObject* part = panel->find(name)) part->setActive(false);
    scaleBySize(popup);
    lark::destroy(popup, 4);
}

}  // namespace lm
