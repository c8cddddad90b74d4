#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace lark {
class GameObject;
class Image;
class ScrollRect;
}  // namespace lark

namespace lm {

class UnlockItem;

// The shop dialog: tabs of buildings, pets, decorations, fences, items and roads. A bought object appears
// at the centre of the screen in move mode and is paid when placed; a pet is paid at once.
class ShopController : public lark::Behaviour {
public:
    static constexpr int tabItems = 4;

    std::vector<lark::Handle<lark::Image>> spTab;
    std::vector<lark::Handle<lark::GameObject>> tabScroll;
    std::string spTabOn, spTabOff;
    lark::Handle<lark::GameObject> objPosPes;
    lark::Prefab objBuyItem;
    std::string spDiamod;
    lark::Handle<lark::GameObject> tfTrangtri, tfHangrao;
    lark::Handle<lark::GameObject> posNhamay, posChuong;
    lark::Handle<lark::GameObject> handHd;
    lark::Handle<lark::GameObject> objInstance;
    int idTabOdl = 0;
    lark::Vec2 postext;
    lark::Handle<lark::GameObject> objShowBuyItem;
    std::vector<lark::Handle<lark::ScrollRect>> scrolls;  // the tabs' scroll views, watched for drags

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void describe(nlohmann::json& out) const override;

    void btnTabClick(int id);
    void btnItemBuildClick(UnlockItem* objbtn);
    void btnItemPestClick(int id);
    void btnItemTrangtriClick(int id);
    void btnItemWallClick(int id);
    void btnItemRoadClick(int id);
    void btnItemItemsClick(int id);
    void ondragScrollItem();
    void disableShop();

private:
    lark::GameObject* createBought(const lark::Prefab& tpl, lark::GameObject* parent, int coint, int gem);
    bool enoughCoin(int coint) const;
    bool enoughGem(int gem) const;
    void message(const std::string& vi, const std::string& en) const;
    void destroyBuyCard();
};

}  // namespace lm
