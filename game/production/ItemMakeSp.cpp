/*
 * Fills a recipe's info card from fields its creator sets beforehand. start and show share one
 * drawing path, so show can be called again after the fields change. Material stock and pictures
 * are looked up at that moment, while the product's own stock is the number given in slKho.
 */
#include "game/production/ItemMakeSp.h"

#include <nlohmann/json.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Farm.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

namespace {

// A row's parts by the names its builder gives them.
lark::Text* textIn(lark::GameObject* row, const char* name) {
    lark::GameObject* g = row ? row->find(name) : nullptr;
    return g ? g->getComponent<lark::Text>() : nullptr;
}

}  // namespace

void ItemMakeSp::start() {
    show();
}

void ItemMakeSp::show() {
    if (txtName) txtName->setText(nameSp);
    if (txtTimept) txtTimept->setText(getFormatTime(timePt));
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    Farm* f = farm();
    for (std::size_t i = 0; i < objItemNedd.size(); ++i) {
        lark::GameObject* row = objItemNedd[i].get();
        if (!row) continue;
        // Hidden first, so a row left from a longer recipe does not stay on the card.
        row->setActive(false);
        if (i >= itemNedd.size() || itemNedd[i].soluong <= 0) continue;
        const ItemOrder& e = itemNedd[i];
        row->setActive(true);
        int stock = p ? p->getVpKho(e.idVatphams) : 0;
        if (lark::Text* have = textIn(row, "txtKho")) {
            have->setText(std::to_string(stock));
            // Equal stock is enough: when 5 are needed, a stock of 4 is red and 5 is white.
            have->color = stock < e.soluong ? lark::Color::hex(shortRgba) : lark::Color{1, 1, 1, 1};
        }
        if (lark::Text* need = textIn(row, "txtSl")) need->setText("/" + std::to_string(e.soluong));
        if (lark::GameObject* icon = row->find("icon"))
            if (auto* img = icon->getComponent<lark::Image>()) {
                const NongSan* rec = f ? f->item(e.idVatphams) : nullptr;
                img->picture = rec ? rec->hinhanh : "";
            }
    }
    if (txtSlKho) txtSlKho->setText(std::to_string(slKho));
}

// The hour form pads nothing: 3725 gives 1:2:5. Below a minute only the seconds appear, so 45
// gives 45, and whole minutes keep two zeros, so 120 gives 2:00.
std::string ItemMakeSp::getFormatTime(int time) {
    int h = time / 3600, m = (time % 3600) / 60, s = time % 60;
    if (h > 0) return std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(s);
    if (m <= 0) return std::to_string(s);
    if (s <= 0) return std::to_string(m) + ":00";
    return std::to_string(m) + ":" + std::to_string(s);
}

void ItemMakeSp::describe(nlohmann::json& out) const {
    out["nameSp"] = nameSp;
    out["timePt"] = timePt;
    out["slKho"] = slKho;
}

}  // namespace lm
