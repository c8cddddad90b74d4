#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/content/ItemOrder.h"

namespace lm {

// A recipe's materials: up to three entries, a quantity below 1 marking an empty one.
class ItemMakeBtn : public lark::Behaviour {
public:
    std::vector<ItemOrder> itemNedd;

    // Whether the warehouse holds every material.
    bool checkMake() const;
    // Takes the materials out of the warehouse.
    void removeSPMake();
    void describe(nlohmann::json& out) const override;
};

}  // namespace lm
