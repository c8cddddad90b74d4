/*
 * Splits a drag on a seed button between scrolling the bar and taking a seed out. Drag events go
 * to the scroll rect, and the vertical distance from the press point decides when the hub makes
 * the seed.
 */
#include "game/field/InstaneHatgiong.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/Until.h"
#include "game/field/FieldHub.h"
#include "game/field/FieldParts.h"

namespace lm {

void InstaneHatgiong::onPointerDown(lark::PointerEvent& e) {
    vitricu = e.worldPosition();
    dragged = false;
}

void InstaneHatgiong::onBeginDrag(lark::PointerEvent& e) {
    dragged = true;
    if (scrollRect) scrollRect->onBeginDrag(e);
}

void InstaneHatgiong::onDrag(lark::PointerEvent& e) {
    if (scrollRect) scrollRect->onDrag(e);
    float dy = std::fabs(vitricu.y - e.worldPosition().y);
    // A press at y 1.0 dragged to 1.5 gives 0.5 and takes the seed, while 0.2 only scrolls. The
    // shared flag stops later drag events from making a second seed.
    if (dy > 0.3f && dy < 2.0f && !Until::checkInstanHatgiong && !locked()) {
        Until::checkInstanHatgiong = true;
        lark::Vec3 at = transform().position();
        if (FieldHub* field = FieldHub::current) field->_sinhhatgiong(at.x, at.y, at.z, idhatgiong);
        if (scrollRect) scrollRect->onEndDrag(e);
    }
}

void InstaneHatgiong::onEndDrag(lark::PointerEvent& e) {
    if (scrollRect) scrollRect->onEndDrag(e);
}

bool InstaneHatgiong::locked() const {
    auto* parts = gameObject()->getComponent<SeedButtonParts>();
    // A button without parts or without a lock object counts as unlocked.
    return parts && parts->lock && parts->lock->activeSelf();
}

void InstaneHatgiong::describe(nlohmann::json& out) const {
    out["idhatgiong"] = idhatgiong;
    out["levelUnlock"] = levelUnlock;
    out["locked"] = locked();
}

}  // namespace lm
