#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace lark {
class GameObject;
class Scene;
}  // namespace lark

namespace lm {

struct GamePlayBuild;

// The farm's advertising manager, reward handlers, the crop panels' video locks, the shop's building-button
// unlock and the gift dialog.
class AdsScene {
public:
    AdsScene() = delete;
    static constexpr int giftDialog = 20;

    static void build(GamePlayBuild& b);
    // A video button: stores the reward id through its setter (IdSetter for RewardManager, IdSetter1 for
    // rewardconttroler), then asks for a rewarded video. Other panels wire their slots with it.
    static lark::GameObject* videoButton(lark::Scene& s, lark::GameObject* parent, const std::string& name,
                                         int rewardId, bool farmHandler, lark::Vec2 anchor, lark::Vec2 pos,
                                         lark::Vec2 size);

private:
    static void buildCropPanels(GamePlayBuild& b);
    static void buildGiftDialog(GamePlayBuild& b);
    static void buildShopUnlock(GamePlayBuild& b);
};

}  // namespace lm
