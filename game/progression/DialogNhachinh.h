#pragma once
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/time/Coroutine.h"
#include "game/content/Thanhtich.h"
#include "game/progression/AchievementCounters.h"

namespace lark {
class RectTransform;
class ScrollRect;
}  // namespace lark

namespace lm {

// The main house: holds the achievement list, counts each achievement's progress from the gathered
// items, pays a completed one once, and starts every achievement over when all have been claimed.
class DialogNhachinh : public lark::Behaviour {
public:
    static inline lark::Handle<DialogNhachinh> instance;

    const std::vector<Thanhtich>* dataThanhtich = nullptr;  // the achievement table
    lark::Prefab itemtt;                                    // the entry template
    lark::Handle<lark::RectTransform> contentThanhtich;     // the list's scroll content
    lark::Handle<lark::GameObject> dialogThanhtich;         // the list dialog
    lark::Handle<lark::GameObject> btnShowThanhtich;        // the marker over the house
    float mouseTime = 0;                                    // when the press on the house began
    lark::Vec2 vitricu;                                     // where it began
    lark::Handle<lark::ScrollRect> scrollRect;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void onMouseDown() override;
    void onMouseUp() override;
    void describe(nlohmann::json& out) const override;

    void loadItemthanhtich();
    void btnThanhTichClick(int idpos, int idthanhtich);
    void btnShowThanhtichClick();
    void CenterToItemComplete();

    // Progress of an achievement: its lines' quantities met so far, and their total.
    int progress(int id) const;
    int total(int id) const;
    // The achievements' rules over the farm's store and this table; none without a table or outside the farm
    // scene.
    std::optional<AchievementCounters> counters() const;
    // The list's entries in list order.
    const std::vector<lark::Handle<lark::GameObject>>& entries() const { return items_; }

private:
    lark::Task claim(int idpos, int id);
    std::vector<lark::Handle<lark::GameObject>> items_;
    int stockListener_ = 0;
};

}  // namespace lm
