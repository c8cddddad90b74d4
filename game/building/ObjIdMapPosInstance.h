#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace lm {

// Who a placeable object is: its tag and its number in the shop array of its kind, which the placement keys
// store and the rebuild of the farm reads back.
class ObjIdMapPosInstance : public lark::Behaviour {
public:
    std::string objtag;
    int id = 0;

    void describe(nlohmann::json& out) const override;
};

}  // namespace lm
