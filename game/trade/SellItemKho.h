#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace lark {
class GameObject;
class Image;
class Text;
}  // namespace lark

namespace lm {

struct NongSan;

// The item card with a quantity and a confirm button. Sell mode (the warehouse) sells stock for coins at the
// unit price; buy mode (the shop's items tab) buys the item with diamonds into the warehouse.
class SellItemKho : public lark::Behaviour {
public:
    lark::Handle<lark::Text> txtSl;
    lark::Handle<lark::Text> txtCoin;  // the total price; the unit price until the quantity changes
    lark::Handle<lark::Image> imgCoin;
    // The card's other named parts, set by its template: the item's name and icon, the confirm label.
    lark::Handle<lark::Text> txtName, txtLabel;
    lark::Handle<lark::Image> imgIcon;
    int idvp = 0;
    int giavp = 0;
    int slvpkho = 0;
    int slban = 1;
    bool buyItem = false;

    void onEnable() override;
    void describe(nlohmann::json& out) const override;

    void btnCongClick();
    void btnTruClick();
    void btnCellClick();

    // The shop's entry: creates a card from `card` (the hub's `infoItemKho` serves) at pos under parent, in
    // buy mode for item idvp at giavp diamonds each, with the diamond picture spDiamod, scaled for the zoom.
    // The caller keeps it as its live card and destroys it when its tab changes or the shop closes.
    static lark::GameObject* showBuyCard(const lark::Prefab& card, lark::Vec3 pos, lark::GameObject* parent,
                                         int idvp, int giavp, const std::string& spDiamod);
    // Writes the item's name, icon and unit price and the confirm label into a card's panel.
    static void fillCard(lark::GameObject* card, const NongSan& item, int price, const std::string& label);
    // The card's scale for the main camera's orthographic size.
    static float cardScale(float orthographicSize);

private:
    void refreshTexts();
};

}  // namespace lm
