/*
 * Reports the cell's item id and pop-up side as JSON.
 */
#include "game/trade/ItemKho.h"

#include <nlohmann/json.hpp>

namespace lm {

void ItemKho::describe(nlohmann::json& out) const {
    out["idItemkho"] = idItemkho;
    out["checkLeft"] = checkLeft;
}

}  // namespace lm
