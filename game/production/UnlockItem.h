#pragma once
#include "engine/core/Behaviour.h"

namespace lm {

// A button locked until the player's level reaches levelUnlock: its second child is the lock overlay,
// whose first child shows the level. With checkItemake set it is a recipe of the factory dialog.
class UnlockItem : public lark::Behaviour {
public:
    int levelUnlock = 0;
    bool checkItemake = false;

    void onEnable() override;
    void describe(nlohmann::json& out) const override;
    bool locked() const;
};

}  // namespace lm
