/*
 * Turns a dragged product held over a drop target into an entry of the clicked factory's stored
 * queue.
 */
#include "game/production/VachamOsx.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/field/HatgiongForllow.h"
#include "game/production/ItemMakeBtn.h"
#include "game/production/NhamayControll.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

// The call repeats while the overlap lasts, so a product whose collider is off or that is being
// destroyed is passed over. When the materials suffice but the target is occupied, nothing happens
// and the product can still be dropped on another one.
void VachamOsx::onTriggerStay(lark::Collider2D& other) {
    lark::GameObject* product = other.gameObject();
    if (!product->compareTag("objMake") || !other.enabled() || product->destroying()) return;
    ItemMakeBtn* recipe = Until::itemMakeBtn.get();
    Farm* f = farm();
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    if (!recipe || !f || !p) return;
    bool enough = recipe->checkMake();
    bool free = !icon || !icon->activeSelf();
    if (free && enough) {
        // Switched off before queueing, so the same product cannot be queued twice.
        other.setEnabled(false);
        auto* follow = product->getComponent<HatgiongForllow>();
        int idsp = follow ? follow->idHatgiong : 0;
        // The queue entry is stored before checkMake(), which expects the good to be there
        // already.
        p->addListVp(Until::tagNhamayClick, Until::idNhamayClick, idsp);
        recipe->removeSPMake();
        auto* sprite = product->getComponent<lark::SpriteRenderer>();
        if (NhamayControll* n = Until::nhamayControll.get()) n->checkMake(sprite ? sprite->picture : "");
        lark::destroy(product);
    } else if (!enough) {
        // Switched off so the message comes once per drag.
        other.setEnabled(false);
        f->showObjText(Until::centerCamera(), Until::text("Không đủ nguyên liệu", "Not enough material"),
                       true);
    }
}

}  // namespace lm
