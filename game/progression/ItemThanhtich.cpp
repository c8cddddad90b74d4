/*
 * Passes a press on an achievement entry's button to the dialog that lists it, with the place and
 * id the entry holds at that moment.
 */
#include "game/progression/ItemThanhtich.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/progression/DialogNhachinh.h"

namespace lm {

void ItemThanhtich::start() {
    auto* btn = gameObject()->getComponent<lark::Button>();
    if (!btn) return;
    // Held as a handle so that a press after the entry is gone does nothing.
    lark::Handle<ItemThanhtich> self = this;
    btn->addListener([self] {
        if (self && self->dialogNhachinh)
            self->dialogNhachinh->btnThanhTichClick(self->pos, self->idthanhtich);
    });
}

void ItemThanhtich::describe(nlohmann::json& out) const {
    out["pos"] = pos;
    out["idthanhtich"] = idthanhtich;
}

}  // namespace lm
