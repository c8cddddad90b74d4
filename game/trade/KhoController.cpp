/*
 * Lists the stock held as a grid of cells and opens a sell card for a tapped one. Each tab is a
 * range of catalogue ids, and listRange rebuilds the grid for it, leaving out items with no stock.
 * coutItem counts the cells made so far and so gives the next cell's place and the final height.
 * One card at most is open, kept in info, and changing tab, dragging, closing or disabling the
 * dialog removes it.
 */
#include "game/trade/KhoController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/save/PlayerPrefsController.h"
#include "game/trade/ItemKho.h"
#include "game/trade/SellItemKho.h"

namespace lm {

namespace {

constexpr int columns = 5;
// Five columns of 91 make the content width of 455 set in changeSizeScroll, so these values must
// change together.
constexpr float cellWidth = 91, cellHeight = 107;

}  // namespace

// Adding columns - 1 rounds up to full rows: 15 cells are 3 rows and 335 high, 16 cells are (16 +
// 4) / 5 = 4 rows and 442 high.
float KhoController::contentHeight(int n) {
    int rows = (n + columns - 1) / columns;
    return 335 + cellHeight * static_cast<float>(std::max(0, rows - 3));
}

void KhoController::start() {
    if (!instance) instance = this;
}

// The first tab's list is filled at once; the tab pictures and idTabOdl follow 0.3 seconds later
// through btnTabClick(0).
void KhoController::onEnable() {
    if (!instance) instance = this;
    loadData();
    startCoroutine(delayTab0());
}

void KhoController::onDisable() {
    destroyInfo();
}

void KhoController::onDestroy() {
    if (instance == this) instance.reset();
}

void KhoController::describe(nlohmann::json& out) const {
    out["idTabOdl"] = idTabOdl;
    out["coutItem"] = coutItem;
    out["countOld"] = countOld;
}

lark::Task KhoController::delayTab0() {
    co_await lark::wait(0.3);
    btnTabClick(0);
}

void KhoController::destroyInfo() {
    if (info) lark::destroy(info.get());
    info.reset();
}

void KhoController::btnTabClick(int id) {
    if (id < 0 || id > 2) return;
    if (txtNoVp) txtNoVp->gameObject()->setActive(false);
    destroyInfo();
    // The old tab is switched off before the new one is switched on, so tapping the current tab
    // again leaves it lit.
    if (auto& old = spTab[idTabOdl]) {
        old->picture = spTabOff;
        old->setNativeSize();
    }
    if (auto& now = spTab[id]) {
        now->picture = spTabOn;
        now->setNativeSize();
    }
    idTabOdl = id;
    reloadƯhenCellItem();
}

void KhoController::reloadƯhenCellItem() {
    if (idTabOdl == 1)
        loadDataMaterials();
    else if (idTabOdl == 2)
        loadDataProductrs();
    else
        loadData();
}

// This tab spans the whole catalogue, so it also shows the items of the other two tabs.
void KhoController::loadData() {
    int last = dataNongSan ? static_cast<int>(dataNongSan->data.size()) - 1 : -1;
    listRange(0, last, "Không có sản phẩm", "No product");
}

void KhoController::loadDataMaterials() {
    listRange(0, 17, "Không có sản phẩm", "No material");
}

// listRange cuts the upper id to the catalogue: with 60 records this tab ends at id 59.
void KhoController::loadDataProductrs() {
    listRange(18, 76, "Không có sản phẩm", "No product");
}

void KhoController::delItemKhoInScroll() {
    if (contentKho)
        for (int i = 0; i < contentKho->childCount(); ++i) lark::destroy(contentKho->child(i));
    // The counter must return to zero with the cells, or the next list would start further down
    // the grid.
    coutItem = 0;
}

void KhoController::listRange(int from, int to, const char* emptyV, const char* emptyE) {
    auto* p = PlayerPrefsController::instance.get();
    // The old cells go before the checks, so a missing part leaves an empty list and not a stale
    // one.
    delItemKhoInScroll();
    countOld = 3;
    if (!p || !dataNongSan || !contentKho || !item) return;
    to = std::min(to, static_cast<int>(dataNongSan->data.size()) - 1);
    for (int id = from; id <= to; ++id) {
        int held = p->getVpKho(id);
        if (held <= 0) continue;
        const NongSan& rec = dataNongSan->data[id];
        // Cells go in rows of five from the top left of the content.
        float x = -cellWidth * 2 + cellWidth * static_cast<float>(coutItem % columns);
        // Cell 7 is in column 2 of row 1: x = -182 + 182 = 0 and y = -53.5 - 107 = -160.5.
        float y = -cellHeight / 2 - cellHeight * static_cast<float>(coutItem / columns);
        lark::GameObject* cell = lark::instantiate(item, contentKho.get());
        lark::RectTransform::of(*cell).setAnchoredPosition({x, y});
        auto* ik = cell->getComponent<ItemKho>();
        if (!ik) ik = cell->addComponent<ItemKho>();
        if (lark::Image* img = ik->icon.get()) {
            img->picture = rec.iconMake;
            img->setNativeSize();
        }
        if (ik->count) ik->count->setText(std::to_string(held));
        ik->idItemkho = id;
        // Read after the cell has been anchored, so it is the final position.
        ik->posBtnKho = cell->transform().position();
        if (auto* button = cell->getComponent<lark::Button>()) {
            // The listener holds handles, not raw pointers, so a tap after the cell or the dialog
            // is gone does nothing.
            lark::Handle<lark::GameObject> target = cell;
            lark::Handle<KhoController> self = this;
            button->addListener([self, target] {
                if (self && target) self->btnItemKhoClick(target.get());
            });
        }
        // Marks the two right-hand columns, whose card would run off to the right. countOld starts
        // at 3, so cells 3 and 4 are marked; then it becomes 8 for cells 8 and 9.
        if (coutItem == countOld) {
            ik->checkLeft = true;
        } else if (coutItem == countOld + 1) {
            ik->checkLeft = true;
            countOld += 5;
        }
        ++coutItem;
    }
    // Must follow the loop, since the height comes from the final coutItem.
    changeSizeScroll();
    if (coutItem == 0 && txtNoVp) {
        txtNoVp->setText(Until::text(emptyV, emptyE));
        txtNoVp->gameObject()->setActive(true);
    }
}

void KhoController::changeSizeScroll() {
    if (!contentKho) return;
    contentKho->transform().setLocalPosition({0, 0, 0});
    lark::RectTransform& rt = lark::RectTransform::of(*contentKho);
    // With the pivot at the top edge, a taller content grows downwards and the first row stays in
    // view.
    rt.pivot = {0.5f, 1};
    rt.setSize({455, contentHeight(coutItem)});
    // Stops the scrolling left from the previous list, which would otherwise carry the new one
    // away from its top.
    if (tabScroll) tabScroll->stopMovement();
}

void KhoController::btnItemKhoClick(lark::GameObject* itemkho) {
    Farm* f = farm();
    auto* ik = itemkho ? itemkho->getComponent<ItemKho>() : nullptr;
    if (!f || !ik || !infoItem || !dataNongSan) return;
    if (ik->idItemkho < 0 || ik->idItemkho >= static_cast<int>(dataNongSan->data.size())) return;
    destroyInfo();
    lark::Vec3 at = itemkho->transform().position();
    // Cells of the two right-hand columns get their card 2.4 units further left.
    if (ik->checkLeft) at.x -= 2.4f;
    lark::GameObject* card = lark::instantiate(infoItem, {at.x, at.y, 0}, tfBginfo.get());
    if (!card) return;
    const NongSan& rec = dataNongSan->data[ik->idItemkho];
    SellItemKho::fillCard(card, rec, rec.giaban, Until::text("Bán", "Sell"));
    if (auto* sell = card->getComponent<SellItemKho>()) {
        sell->idvp = ik->idItemkho;
        sell->giavp = rec.giaban;
        sell->buyItem = false;
    }
    lark::Camera* cam = lark::Camera::main();
    // The card is scaled to the camera's zoom, taking 5 as the size when there is no camera.
    float k = SellItemKho::cardScale(cam ? cam->orthographicSize : 5);
    card->transform().setLocalScale({k, k, 1});
    info = card;
}

void KhoController::btnCloseClick() {
    destroyInfo();
    // The closing runs on the farm, so it does not depend on this dialog staying active.
    if (Farm* f = farm()) f->startCoroutine(f->delayCloseDialog(gameObject(), false));
}

void KhoController::dragScrollRect() {
    // The card hangs on tfBginfo, outside the scrolled content, so it would stay behind while its
    // cell moves.
    destroyInfo();
}

}  // namespace lm
