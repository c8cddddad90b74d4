#pragma once
#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"
#include "engine/time/Coroutine.h"

namespace lark {
class Image;
class ScrollRect;
class Text;
}  // namespace lark

namespace lm {

class NhamayControll;

// One factory kind's panel of the factory dialog: the recipe strip, the head display with its countdown and
// speed-up, and the three waiting slots that are bought with diamonds. Bound to the tapped factory.
class LoadDialogNhamay : public lark::Behaviour {
public:
    static inline lark::Handle<LoadDialogNhamay> instance;
    static constexpr std::array<int, 3> slotPrices{2, 3, 7};

    lark::Handle<lark::ScrollRect> scrollRect;
    lark::Prefab infoItemMake;
    lark::Handle<lark::GameObject> itemDangsx;  // the head display
    lark::Handle<lark::Image> imgLoad;
    lark::Handle<lark::Text> txtTime, txtDiamod;
    std::array<lark::Handle<lark::GameObject>, 3> btnLock;
    int idBtn = 0;
    int kc = 2;
    lark::Handle<lark::GameObject> info;
    lark::Handle<NhamayControll> nhamayControll;
    int idNhamay = 0;
    std::string tagNhamay;
    // Parts of the head display the factory draws into.
    lark::Handle<lark::Image> icon;
    lark::Handle<lark::GameObject> objTimeLoad, btnBuy;

    void awake() override;
    void update() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

    void loadDefault();
    void loadBtnLock();
    // After the recipes set their level locks: those a rewarded video opened drop theirs, and the others
    // show their video button while locked.
    void loadVideoRecipes();
    void chayDongho();
    void demthoigian();
    void themOsx();
    void btnUnlockClick(int id);
    void btnItemClick(lark::GameObject* objItemMake);
    void btnBuyClick();
    void desTroyInfo();
    void btnNextClick();
    void dragScrollHo(int i);

    // The countdown text of the head display: minutes and seconds with two digits each.
    static std::string formatClock(int r);

private:
    lark::Task tickDongho();
    lark::CoroutineHandle dongho_;
};

}  // namespace lm
