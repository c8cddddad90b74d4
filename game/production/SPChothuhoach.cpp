/*
 * Fills the bubble with one button per finished good and sizes its background to match. load()
 * hides every button, shows the ones it needs and hands their count to layout(). The goods come
 * from the stored list of the factory named by tagNhamay and idNhamay, or from idSpgieng alone
 * when checkGieng is set.
 */
#include "game/production/SPChothuhoach.h"

#include <nlohmann/json.hpp>

#include "engine/render/SpriteRenderer.h"
#include "game/core/Farm.h"
#include "game/production/MouseDownObjThuhoachNhamay.h"
#include "game/production/NhamayControll.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

namespace {

void showGood(lark::GameObject* button, const std::string& picture) {
    if (!button) return;
    if (auto* sr = button->getComponent<lark::SpriteRenderer>()) sr->picture = picture;
    button->setActive(true);
}

std::string iconOf(int id) {
    Farm* f = farm();
    const NongSan* rec = f ? f->item(id) : nullptr;
    return rec ? rec->iconMake : "";
}

}  // namespace

// The identifying fields must be set before this runs, since load() reads them to choose the
// goods.
void SPChothuhoach::start() {
    load();
}

void SPChothuhoach::bind(NhamayControll* nhamay) {
    for (auto& b : itemChothuhoach)
        if (b)
            if (auto* m = b->getComponent<MouseDownObjThuhoachNhamay>()) m->nhamayControll = nhamay;
}

void SPChothuhoach::load() {
    for (auto& b : itemChothuhoach)
        if (b) b->setActive(false);
    if (checkGieng) {
        if (!itemChothuhoach.empty()) showGood(itemChothuhoach[0].get(), iconOf(idSpgieng));
        layout(1);
        return;
    }
    PlayerPrefsController* p = PlayerPrefsController::instance.get();
    std::vector<int> goods = p ? p->getListThuhoach(tagNhamay, idNhamay) : std::vector<int>{};
    // Button i stands for entry i of the stored list; goods beyond the last button are not drawn.
    for (std::size_t i = 0; i < goods.size() && i < itemChothuhoach.size(); ++i)
        showGood(itemChothuhoach[i].get(), iconOf(goods[i]));
    layout(static_cast<int>(goods.size()));
}

// Hidden buttons are placed too, continuing the same row. With n = 3 the shown ones sit at -0.78,
// 0 and 0.78 and the background is 0.78 * 3 + 0.3 = 2.64 wide; n = 0 keeps the width of one
// button, 1.08.
void SPChothuhoach::layout(int n) {
    // The shown buttons sit side by side, centred over the owner.
    float x0 = -buttonStep * static_cast<float>(n - 1) / 2;
    for (int i = 0; i < static_cast<int>(itemChothuhoach.size()); ++i) {
        lark::GameObject* b = itemChothuhoach[i].get();
        if (!b) continue;
        lark::Vec3 at = b->transform().localPosition();
        b->transform().setLocalPosition({x0 + buttonStep * static_cast<float>(i), at.y, at.z});
    }
    if (rtGridlayout) {
        lark::Vec2 size = rtGridlayout->drawSize();
        rtGridlayout->size = lark::Vec2{buttonStep * static_cast<float>(n > 0 ? n : 1) + 0.3f, size.y};
    }
}

// Only hides the button: the others keep their places until the next load(). An id out of range is
// ignored.
void SPChothuhoach::hideGood(int id) {
    if (id >= 0 && id < static_cast<int>(itemChothuhoach.size()) && itemChothuhoach[id])
        itemChothuhoach[id]->setActive(false);
}

int SPChothuhoach::shownGoods() const {
    int n = 0;
    for (auto& b : itemChothuhoach)
        if (b && b->activeSelf()) ++n;
    return n;
}

void SPChothuhoach::describe(nlohmann::json& out) const {
    out["idNhamay"] = idNhamay;
    out["tagNhamay"] = tagNhamay;
    out["checkGieng"] = checkGieng;
    out["shown"] = shownGoods();
}

}  // namespace lm
