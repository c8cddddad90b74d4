#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lark {
class Image;
class Text;
}  // namespace lark

namespace lm {

struct DataLevel;

// The level-up dialog: draws and grants the level's reward and shows what the new level brings.
class LevelUpControll : public lark::Behaviour {
public:
    lark::Handle<lark::Text> txtCoint, txtGem, txtKc, txtLv;  // the reward texts and the new level
    std::vector<lark::Handle<lark::Image>> itemRewards;       // pictures of what the level unlocks
    const DataLevel* dataLevel = nullptr;
    // Pictures keep their own proportions but no side grows beyond this (reference pixels).
    float maxIconSize = 80;  // largest reward picture, reference pixels

    // The reward drawn when the dialog last opened.
    int lastCoin = 0, lastGem = 0, lastDiamod = 0;  // the rewards last paid

    void onEnable() override;
    void describe(nlohmann::json& out) const override;
};

}  // namespace lm
