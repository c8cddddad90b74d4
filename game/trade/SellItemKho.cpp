/*
 * Runs an item card whose quantity is stepped up or down and then confirmed, selling stock for
 * coins or buying with diamonds as buyItem decides. showBuyCard creates and fills a card for
 * buying. The step up is limited by the current stock or purse, refreshTexts redraws quantity and
 * total, and btnCellClick checks the save again before goods move. A completed trade destroys the
 * card.
 */
#include "game/trade/SellItemKho.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/NongSan.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/save/PlayerPrefsController.h"
#include "game/trade/KhoController.h"

namespace lm {

namespace {

// The fallback of 5 makes cardScale return 1.5 when there is no main camera.
float mainOrthographicSize() {
    lark::Camera* cam = lark::Camera::main();
    return cam ? cam->orthographicSize : 5;
}

}  // namespace

// Resets only the quantity. The price text is left alone because showBuyCard sets giavp after the
// card has been created.
void SellItemKho::onEnable() {
    slban = 1;
    if (txtSl) txtSl->setText("1");
}

void SellItemKho::describe(nlohmann::json& out) const {
    out["idvp"] = idvp;
    out["giavp"] = giavp;
    out["slban"] = slban;
    out["buyItem"] = buyItem;
}

void SellItemKho::refreshTexts() {
    if (txtSl) txtSl->setText(std::to_string(slban));
    if (txtCoin) txtCoin->setText(std::to_string(slban * giavp));
}

void SellItemKho::btnCongClick() {
    auto* p = PlayerPrefsController::instance.get();
    if (!p) return;
    // Selling stops at the stock held. Buying tests the next total: at 2 units of 5 diamonds with
    // 14 held, 3 would cost 15 and the press is ignored. The product is taken in 64 bits so a high
    // price cannot overflow it.
    if (!buyItem) {
        slvpkho = p->getVpKho(idvp);
        if (slban >= slvpkho) return;
    } else if (static_cast<long long>(slban + 1) * giavp > p->getDiamod()) {
        return;
    }
    ++slban;
    refreshTexts();
}

void SellItemKho::btnTruClick() {
    auto* p = PlayerPrefsController::instance.get();
    if (!p) return;
    if (!buyItem) slvpkho = p->getVpKho(idvp);
    if (slban < 2) return;
    --slban;
    refreshTexts();
}

void SellItemKho::btnCellClick() {
    auto* p = PlayerPrefsController::instance.get();
    Farm* f = farm();
    if (!p || !f) return;
    if (!buyItem) {
        // Pay only for what is really taken out, should the stock have shrunk since + was pressed.
        int sold = std::min(slban, p->getVpKho(idvp));
        // With 5 chosen and 3 left, 3 are removed and 3 are paid for.
        p->removeVpKho(idvp, sold);
        if (auto* kho = KhoController::instance.get()) kho->reloadƯhenCellItem();
        p->addCoin(giavp * sold);
        f->loadUIMain();
    } else {
        int total = slban * giavp;
        // One unit may already cost more than the purse holds: refuse instead of handing the goods over.
        if (p->getDiamod() < total) {
            f->showObjText(Until::centerCamera(), Until::text("Không đủ kim cương", "Not enough diamond"),
                           true);
            // Returns before the destroy below, so the card stays open and the quantity can be
            // lowered.
            return;
        }
        p->exceptDiamod(total);
        p->addKho(idvp, slban);
        f->loadUIMain();
        f->_sinhObjThuhoach(f->mainCam.get(), idvp, "vatphamcv");
    }
    lark::destroy(gameObject());
}

// Writes texts and picture only; giavp, which later totals use, must be set by the caller.
void SellItemKho::fillCard(lark::GameObject* card, const NongSan& item, int price, const std::string& label) {
    auto* sell = card ? card->getComponent<SellItemKho>() : nullptr;
    if (!sell) return;
    if (sell->txtName) sell->txtName->setText(Until::text(item.nameV, item.nameE));
    if (lark::Image* img = sell->imgIcon.get()) {
        img->picture = item.iconMake;
        img->setNativeSize();
    }
    if (sell->txtCoin) sell->txtCoin->setText(std::to_string(price));
    if (sell->txtLabel) sell->txtLabel->setText(label);
}

float SellItemKho::cardScale(float s) {
    // Exactly 3 falls outside both bands and gives 1.0, as does anything above 5; 3.5 gives 1.3
    // and 4 gives 1.5.
    if (s > 3 && s < 4) return 1.3f;
    if (s >= 4 && s <= 5) return 1.5f;
    return 1.0f;
}

lark::GameObject* SellItemKho::showBuyCard(const lark::Prefab& card, lark::Vec3 pos, lark::GameObject* parent,
                                           int idvp, int giavp, const std::string& spDiamod) {
    Farm* f = farm();
    const NongSan* item = f ? f->item(idvp) : nullptr;
    if (!card || !item) return nullptr;
    lark::GameObject* obj = lark::instantiate(card, {pos.x, pos.y, 0}, parent);
    if (!obj) return nullptr;
    fillCard(obj, *item, giavp, Until::text("Mua", "Buy"));
    if (auto* sell = obj->getComponent<SellItemKho>()) {
        // Cards start in sell mode, so this must be set before a button is pressed.
        sell->buyItem = true;
        sell->idvp = idvp;
        sell->giavp = giavp;
        if (sell->imgCoin) sell->imgCoin->picture = spDiamod;
    }
    float k = cardScale(mainOrthographicSize());
    obj->transform().setLocalScale({k, k, 1});
    return obj;
}

}  // namespace lm
