/*
 * Tests a recipe's materials against the stored warehouse and takes them out. removeSPMake makes
 * no stock check of its own, so checkMake has to have passed first.
 */
#include "game/production/ItemMakeBtn.h"

#include <nlohmann/json.hpp>

#include "game/save/PlayerPrefsController.h"

namespace lm {

bool ItemMakeBtn::checkMake() const {
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    if (!p) return false;
    for (std::size_t i = 0; i < 3; ++i) {
        // An entry that is absent or empty asks for nothing, so a recipe without materials passes
        // as long as the store exists.
        if (i >= itemNedd.size() || itemNedd[i].soluong < 1) continue;
        if (p->getVpKho(itemNedd[i].idVatphams) < itemNedd[i].soluong) return false;
    }
    return true;
}

void ItemMakeBtn::removeSPMake() {
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    if (!p) return;
    for (const ItemOrder& e : itemNedd)
        if (e.soluong > 0) p->removeVpKho(e.idVatphams, e.soluong);
}

void ItemMakeBtn::describe(nlohmann::json& out) const {
    nlohmann::json list = nlohmann::json::array();
    for (const ItemOrder& e : itemNedd) list.push_back({e.idVatphams, e.soluong});
    out["itemNedd"] = list;
    out["checkMake"] = checkMake();
}

}  // namespace lm
