/*
 * Splits one drag between scrolling the recipe strip and pulling out a product. Drag events go on
 * to scrollRect until the pull is long enough; then the hub makes the product and the strip's drag
 * is ended. Until::checkInstanItemMake is shared, so while it is set no recipe button scrolls the
 * strip or makes another product.
 */
#include "game/production/DragItemMake.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/ScrollRect.h"
#include "game/building/UnlockItem.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/production/ItemMakeBtn.h"
#include "game/production/ProductionHub.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

void DragItemMake::onPointerDown(lark::PointerEvent& e) {
    vitricu = e.worldPosition();
}

void DragItemMake::onBeginDrag(lark::PointerEvent& e) {
    if (scrollRect) scrollRect->onBeginDrag(e);
}

void DragItemMake::onDrag(lark::PointerEvent& e) {
    Farm* f = farm();
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    if (f && p && p->checkHuongdan()) f->disbaleHandMap();
    if (!Until::checkInstanItemMake && scrollRect) scrollRect->onDrag(e);
    auto* unlock = gameObject()->getComponent<UnlockItem>();
    bool locked = unlock && unlock->locked();
    // Measured from the press point: pressed at y 1.0, a pointer at 1.5 is not yet enough, while
    // 1.6 is.
    if (std::fabs(e.worldPosition().y - vitricu.y) > pullDistance && !Until::checkInstanItemMake && !locked) {
        Until::checkInstanItemMake = true;
        Until::itemMakeBtn = gameObject()->getComponent<ItemMakeBtn>();
        if (ProductionHub* production = ProductionHub::current)
            production->_sinhObjMake(transform().position(), idsp, idsp);
        // Ends the strip's drag here, since it gets no more moves from this one.
        if (scrollRect) scrollRect->onEndDrag(e);
    }
}

void DragItemMake::onEndDrag(lark::PointerEvent& e) {
    if (scrollRect) scrollRect->onEndDrag(e);
}

void DragItemMake::describe(nlohmann::json& out) const {
    out["idsp"] = idsp;
}

}  // namespace lm
