#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace lm {

// One cell of the warehouse list: the item it shows and which way its pop-up opens.
class ItemKho : public lark::Behaviour {
public:
    int idItemkho = 0;
    bool checkLeft = false;
    lark::Vec3 posBtnKho;

    void describe(nlohmann::json& out) const override;
};

}  // namespace lm
