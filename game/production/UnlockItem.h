#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace lm {

// A button locked until the player's level reaches levelUnlock: its second child is the lock overlay,
// whose first child shows the level. With checkItemake set it is a recipe of the factory dialog; a recipe
// with a slot on its factory's unlock panel also opens early once a rewarded video opened that slot.
class UnlockItem : public lark::Behaviour {
public:
    int levelUnlock = 0;
    bool checkItemake = false;
    std::string videoPanel;  // the unlock panel that can open it early ("Nhamaypanel"); empty if none
    int videoSlot = -1;      // its slot on that panel

    void onEnable() override;
    void describe(nlohmann::json& out) const override;
    // Shows or hides the lock by the player's level and the slot's stored flag.
    void refresh();
    bool locked() const;
};

}  // namespace lm
