#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lark {
class GameObject;
class Image;
}  // namespace lark

namespace lm {

// A shop button or a recipe of the factory dialog, locked until the player's level reaches `levelUnlock`; a
// building kind's lock rises with every copy bought.
class UnlockItem : public lark::Behaviour {
public:
    static inline lark::Handle<UnlockItem> instance;

    int levelUnlock = 0;
    std::string tagobj;
    int idnha = 0;
    bool checkBuildingObj = false;
    std::string spLockItem, spUnLockItem;
    lark::Handle<lark::Image> icon;
    lark::Handle<lark::GameObject> coin;
    lark::Handle<lark::GameObject> objLock;
    bool checkTrangtri = false;
    bool checkItemake = false;
    bool checkPest = false;
    std::string txtlv = "Unlock Level ";
    bool openedForScene = false;  // a rewarded video opened it before its level, until the scene is left

    void start() override;
    void onEnable() override;
    // Reads the lock level again and shows the button locked or open.
    void refresh();
    bool unlocked() const;
    // The lock overlay is showing.
    bool locked() const;
    void describe(nlohmann::json& out) const override;
};

}  // namespace lm
