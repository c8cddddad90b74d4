/*
 * Lists the unclaimed achievements and pays them out. Each load destroys the entries and builds
 * them anew from AchievementCounters, and a stock change triggers such a load while the dialog
 * lives. An entry therefore has two numbers: its row in items_, which shifts as achievements are
 * claimed, and its index in the table, which stays fixed. A tap goes through btnThanhTichClick to
 * the claim coroutine, which pays, reloads and scrolls to the next complete entry.
 */
#include "game/progression/DialogNhachinh.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/progression/ItemThanhtich.h"
#include "game/save/PlayerPrefsController.h"
#include "game/ui/WorldTap.h"

namespace lm {

namespace {

void setText(const lark::Handle<lark::Text>& t, const std::string& s) {
    if (t) t->setText(s);
}

// Null for a missing entry, or one without ItemThanhtich or a marker, so callers can pass a dead
// handle's pointer.
lark::GameObject* claimMarkerOf(lark::GameObject* entry) {
    auto* item = entry ? entry->getComponent<ItemThanhtich>() : nullptr;
    return item ? item->claimMarker.get() : nullptr;
}

constexpr float entryHeight = 108;

}  // namespace

void DialogNhachinh::awake() {
    instance = this;
    // The listener holds a handle rather than this, so a call after the dialog is gone does
    // nothing.
    lark::Handle<DialogNhachinh> self = this;
    stockListener_ = PlayerPrefsController::listenStockChanged([self] {
        if (self) self->loadItemthanhtich();
    });
}

void DialogNhachinh::onDestroy() {
    PlayerPrefsController::stopListeningStockChanged(stockListener_);
    // Cleared only if it still points here, so a newer dialog that took over instance keeps it.
    if (instance == this) instance.reset();
}

void DialogNhachinh::start() {
    loadItemthanhtich();
}

// Built afresh for each use and empty without a table or farm. The result refers to dataThanhtich
// instead of copying it, so it must not outlive the table.
std::optional<AchievementCounters> DialogNhachinh::counters() const {
    Farm* f = farm();
    if (!dataThanhtich || !f) return std::nullopt;
    return AchievementCounters(PlayerPrefsController::store(), *dataThanhtich, f->catalogueSize());
}

int DialogNhachinh::total(int id) const {
    std::optional<AchievementCounters> c = counters();
    return c ? c->total(id) : 0;
}

int DialogNhachinh::progress(int id) const {
    std::optional<AchievementCounters> c = counters();
    return c ? c->progress(id) : 0;
}

void DialogNhachinh::loadItemthanhtich() {
    std::optional<AchievementCounters> rules = counters();
    if (!prefs() || !rules) return;
    for (auto& item : items_)
        if (item) lark::destroy(item.get());
    items_.clear();
    bool anyComplete = false;
    int n = static_cast<int>(dataThanhtich->size());
    for (int id = 0; id < n; ++id) {
        // Claimed achievements take no row: with 0 and 1 claimed, achievement 2 gets row 0.
        if (rules->claimed(id)) continue;
        if (!itemtt || !contentThanhtich) continue;
        const Thanhtich& a = (*dataThanhtich)[id];
        lark::GameObject* entry = lark::instantiate(itemtt, contentThanhtich->gameObject());
        auto* item = entry->getComponent<ItemThanhtich>();
        if (item) {
            item->pos = static_cast<int>(items_.size());
            item->idthanhtich = id;
            item->dialogNhachinh = this;
        }
        lark::RectTransform& rt = lark::RectTransform::of(*entry);
        // Rows are stacked downwards by their centres: row 0 at -54, row 1 at -162, row 2 at -270.
        // This relies on the entry not being in items_ yet.
        rt.setAnchoredPosition({0, -entryHeight * static_cast<float>(items_.size()) - entryHeight / 2});
        int t = rules->total(id);
        int got = std::min(rules->progress(id), t);
        if (item) {
            setText(item->txtTitle, Until::text(a.nameV, a.nameE));
            if (item->icon) item->icon->picture = a.icon;
            setText(item->txtProgress, std::to_string(got) + "/" + std::to_string(t));
            setText(item->txtExp, std::to_string(a.exp));
            setText(item->txtDiamod, std::to_string(a.diamod));
            if (item->fill)
                item->fill->fillAmount = t > 0 ? static_cast<float>(got) / static_cast<float>(t) : 0;
        }
        bool complete = rules->complete(id);
        if (lark::GameObject* marker = claimMarkerOf(entry)) marker->setActive(complete);
        anyComplete = anyComplete || complete;
        items_.push_back(entry);
        // anyComplete only ever turns true during the loop, so the last entry leaves the button
        // shown if at least one achievement is complete.
        if (btnShowThanhtich) btnShowThanhtich->setActive(anyComplete);
    }
    // Every achievement was claimed: a new cycle starts from zero.
    if (rules->newCycleIfDone() && btnShowThanhtich) btnShowThanhtich->setActive(false);
    // Beyond three rows the content grows to hold them all, for example 108 * 5 + 3 = 543 for
    // five, with its pivot at the top edge.
    if (items_.size() > 3 && contentThanhtich) {
        contentThanhtich->pivot = {0.5f, 1};
        contentThanhtich->sizeDelta = {425, entryHeight * static_cast<float>(items_.size()) + 3};
    }
}

// idpos finds the entry and its marker; idthanhtich is what gets claimed. The marker is only as
// fresh as the last load, so claim() asks the rules again.
void DialogNhachinh::btnThanhTichClick(int idpos, int idthanhtich) {
    if (idpos < 0 || idpos >= static_cast<int>(items_.size())) return;
    lark::GameObject* marker = claimMarkerOf(items_[idpos].get());
    if (marker && marker->activeSelf()) {
        startCoroutine(claim(idpos, idthanhtich));
        return;
    }
    if (Farm* f = farm())
        f->showObjText(Until::centerCamera(),
                       Until::text("Vui lòng hoàn thành yêu cầu", "Please complete the request"), true);
}

lark::Task DialogNhachinh::claim(int idpos, int id) {
    if (idpos < static_cast<int>(items_.size()) && items_[idpos])
        if (auto* anim = items_[idpos]->getComponent<lark::Animator>()) anim->setTrigger("hiden");
    // Gives the hiding animation time to play. The list may be rebuilt meanwhile, so the row
    // number is not used after this point, and the objects needed are fetched again.
    co_await lark::wait(0.22f);
    auto* p = prefs();
    Farm* f = farm();
    std::optional<AchievementCounters> rules = counters();
    // Claimed already (a second tap during the animation): pay once.
    if (!p || !f || !rules || !rules->claim(id)) co_return;
    const Thanhtich& a = (*dataThanhtich)[id];
    // Hidden here; the reload below shows it again if another achievement is complete.
    if (btnShowThanhtich) btnShowThanhtich->setActive(false);
    p->addExp(a.exp);
    p->addDiamod(a.diamod);
    f->loadUIMain();
    f->showObjText(
        Until::centerCamera(),
        Until::text(
            "Đã nhận: " + std::to_string(a.exp) + " exp và " + std::to_string(a.diamod) + " kim cương",
            "Received: " + std::to_string(a.exp) + " exp and " + std::to_string(a.diamod) + " diamod"),
        true);
    // Reloading comes first, because the scroll looks for a marker among the new entries.
    loadItemthanhtich();
    CenterToItemComplete();
}

void DialogNhachinh::btnShowThanhtichClick() {
    Until::showPanel = true;
    if (Farm* f = farm()) f->hidenButton(true);
    if (dialogThanhtich) dialogThanhtich->setActive(true);
    CenterToItemComplete();
}

// Scrolls to the first complete entry and leaves the position alone when there is none.
void DialogNhachinh::CenterToItemComplete() {
    if (!contentThanhtich) return;
    for (auto& item : items_) {
        lark::GameObject* marker = claimMarkerOf(item.get());
        if (!marker || !marker->activeSelf()) continue;
        // Turns the row's centre into the distance of its top edge from the top of the list: row 2
        // at -270 gives 270 - 54 = 216, two full rows.
        float y = std::abs(lark::RectTransform::of(*item).anchoredPosition().y) - entryHeight / 2;
        lark::Vec2 at = contentThanhtich->anchoredPosition();
        contentThanhtich->setAnchoredPosition({at.x, y});
        return;
    }
}

void DialogNhachinh::onMouseDown() {
    WorldTap::touchDown(mouseTime, vitricu);
}

void DialogNhachinh::onMouseUp() {
    // mouseTime and vitricu were filled in by onMouseDown(); touchUp() uses them to decide whether
    // this release counts as a tap.
    if (!WorldTap::touchUp(mouseTime, vitricu)) return;
    auto* p = prefs();
    if (p && p->checkHuongdan()) return;
    btnShowThanhtichClick();
}

void DialogNhachinh::describe(nlohmann::json& out) const {
    out["entries"] = items_.size();
}

}  // namespace lm
