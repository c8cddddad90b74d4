#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/time/Coroutine.h"

namespace lark {
class GameObject;
class Text;
}  // namespace lark

namespace lm {

// The map areas' manager: the buy dialog, the purchase and the opening of an area, and the tool animations
// its debris plays when cleared.
class LockmapControll : public lark::Behaviour {
public:
    static inline lark::Handle<LockmapControll> instance;

    std::vector<lark::Handle<lark::GameObject>> arrLockmap;
    lark::Handle<lark::GameObject> dialogBuy;
    lark::Handle<lark::Text> txtCoin, txtGem;
    std::vector<lark::Prefab> animvatpham;
    int coin = 0, gem = 0;
    int idmap = -1;
    lark::Vec3 poiteff;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

    void showDialogBuy(int idmap, int coin, int gem, float x, float y, float z);
    void btnNoBuyClick();
    void btnYesBuyClick();
    lark::Task delayUnlockMap();

private:
    bool opening_ = false;
};

}  // namespace lm
