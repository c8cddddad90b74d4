#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace lm {

// Who a placeable object is for the placement records: its tag and its index in the shop array of its kind.
class ObjIdMapPosInstance : public lark::Behaviour {
public:
    std::string objtag;
    int id = 0;
    // Factories, pens and the well: the level the first one of the kind needs (the shop entry's).
    int levelUnlock = 0;
    // Factories: the number among factories of this tag, given by the shop or read back at start.
    int idLuoi = 0;

    // Gives a factory its number, here and in its factory controller.
    void setFactoryNumber(int n);
    void describe(nlohmann::json& out) const override;
};

}  // namespace lm
