/*
 * Builds the achievement list dialog and the seven-slot daily reward dialog, and wires both to
 * objects that must already exist. Each dialog gets its panel from GamePlayScene::dialogFrame
 * under its own index, is filled with widgets here, and leaves pointers to those widgets on a
 * controller component. The list's controller sits on the house object, not on the dialog, while
 * the daily controller sits on the dialog's root. The hub ties the parts together: it supplies the
 * dialog array and the trophy button, and receives the daily dialog.
 */
#include "game/scenes/ProgressionScene.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/content/GameContent.h"
#include "game/hub/GameManagerControll.h"
#include "game/progression/DailyCalendar.h"
#include "game/progression/DialogDaily.h"
#include "game/progression/DialogNhachinh.h"
#include "game/progression/ItemThanhtich.h"
#include "game/scenes/FarmColors.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/DialogControll.h"

namespace lm {

using namespace farmColor;

namespace {

// Background shared by the achievement entries and the first six daily slots; the seventh slot has
// its own colour.
const lark::Color card{1, 0.95f, 0.82f, 1};

// One entry of the achievement list: 0 title, 1 icon, 2 progress, 3 experience, 4 diamonds, 5 bar with its
// fill as child 0, 6 the claim marker (in the bottom row, clear of the count).
lark::Prefab entryTemplate() {
    // The lambda builds a fresh entry in whichever scene it is given and captures nothing, so the
    // prefab does not depend on the GamePlayBuild staying alive.
    return {"itemtt", [](lark::Scene& s) {
                lark::GameObject* root = s.createObject("itemtt");
                root->setLayer(5);
                lark::RectTransform& rt = lark::RectTransform::of(*root);
                // Both anchors sit on one point at the top centre, so sizeDelta is the entry's
                // real size. Its width of 425 matches the content rect made in buildAchievements;
                // change the two together.
                rt.anchorMin = rt.anchorMax = {0.5f, 1};
                rt.sizeDelta = {425, 100};
                auto* bg = root->addComponent<lark::Image>();
                bg->color = card;
                bg->raycastTarget = true;
                root->addComponent<lark::Button>();
                auto* anim = root->addComponent<lark::Animator>();
                // The fade is only bound here and no flag is set, unlike the pulse of the house
                // marker, which is switched on as soon as it is bound.
                anim->bind("hiden", lark::EffectSpec{lark::Effect::Fade, 0.2f, 0, {}});
                auto* item = root->addComponent<ItemThanhtich>();
                item->txtTitle = UiBuilder::text(s, root, "title", "", UiBuilder::topLeft, {200, -20},
                                                 {250, 32}, 22, ink, true);
                item->txtTitle->outline = false;
                item->icon = UiBuilder::image(s, root, "icon", "", UiBuilder::topLeft, {44, -50}, {72, 72});
                item->txtProgress = UiBuilder::text(s, root, "progress", "", UiBuilder::topLeft, {340, -52},
                                                    {90, 28}, 20, ink);
                item->txtProgress->outline = false;
                item->txtExp =
                    UiBuilder::text(s, root, "exp", "", UiBuilder::bottomLeft, {135, 18}, {60, 26}, 20);
                item->txtExp->outline = true;
                item->txtDiamod =
                    UiBuilder::text(s, root, "diamod", "", UiBuilder::bottomLeft, {215, 18}, {60, 26}, 20);
                item->txtDiamod->outline = true;
                lark::Image* bar = UiBuilder::image(s, root, "bar", "", UiBuilder::topLeft, {195, -52},
                                                    {180, 18}, {0.3f, 0.22f, 0.12f, 0.6f});
                // The fill is as large as the bar and centred on it, so fillAmount is the share of
                // the bar that shows: 0.5 would cover 90 of the 180 units.
                lark::Image* fill = UiBuilder::image(s, bar->gameObject(), "fill", "", UiBuilder::center,
                                                     {0, 0}, {180, 18}, green);
                fill->fillAmount = 0;
                item->fill = fill;
                lark::GameObject* marker =
                    UiBuilder::image(s, root, "claim", "", UiBuilder::bottomRight, {-45, 18}, {80, 30}, green)
                        ->gameObject();
                UiBuilder::label(s, marker, "txt", "Receive", UiBuilder::center, {0, 0}, {80, 30}, 18);
                marker->setActive(false);
                item->claimMarker = marker;
                // The two currency icons are created after the claim marker, so they become
                // children 7 and 8 and leave indexes 0 to 6 as listed above. Add further children
                // after these for the same reason.
                UiBuilder::image(s, root, "expIcon", "hud.exp", UiBuilder::bottomLeft, {100, 18}, {26, 26});
                UiBuilder::image(s, root, "diamodIcon", "hud.diamond", UiBuilder::bottomLeft, {180, 18},
                                 {26, 26});
                return root;
            }};
}

}  // namespace

void ProgressionScene::build(GamePlayBuild& b) {
    buildAchievements(b);
    buildDaily(b);
}

// The dialog and its empty scroll area are made before the house is looked up. Without an object
// named "nhachinh" the method stops there: no controller, no marker over the house and no link
// from the trophy button.
void ProgressionScene::buildAchievements(GamePlayBuild& b) {
    lark::Scene& s = b.scene;
    lark::GameObject* panel =
        GamePlayScene::dialogFrame(b, achievementsDialog, "DialogThanhtich", "Achievement", {520, 560});
    lark::GameObject* view = UiBuilder::image(s, panel, "viewport", "", UiBuilder::center, {0, -30},
                                              {450, 440}, {0, 0, 0, 0.08f}, true)
                                 ->gameObject();
    // Clips the entries to the 450 by 440 viewport; the content is 425 wide, which leaves 12.5
    // units free on each side.
    view->addComponent<lark::RectMask>();
    lark::GameObject* content = UiBuilder::rect(s, view, "content", UiBuilder::topCenter, {0, 0}, {425, 440});
    lark::RectTransform& crt = lark::RectTransform::of(*content);
    // With the pivot on the top edge, a taller content rect grows downwards and its first entry
    // stays at the top of the viewport.
    crt.pivot = {0.5f, 1};
    auto* scroll = view->addComponent<lark::ScrollRect>();
    scroll->content = &crt;
    scroll->horizontal = false;

    lark::GameObject* house = b.scene.find("nhachinh");
    if (!house) return;
    auto* list = house->addComponent<DialogNhachinh>();
    // The list gets the address of the content's table, not its own copy, so the content has to
    // outlive the list.
    list->dataThanhtich = &b.content.DataThanhtich;
    list->itemtt = entryTemplate();
    list->contentThanhtich = &crt;
    list->dialogThanhtich = b.hub->dialog[achievementsDialog];
    list->scrollRect = scroll;
    // The marker over the house while an achievement waits to be claimed.
    lark::GameObject* marker = s.createObject("btnShowThanhtich", house);
    marker->transform().setLocalPosition({0.9f, 1.2f, -0.1f});
    marker->addComponent<lark::SpriteRenderer>("hud.rewards", "Default", 40)->size = lark::Vec2{0.8f, 0.8f};
    auto* bob = marker->addComponent<lark::Animator>();
    bob->bind("run", lark::EffectSpec{lark::Effect::Pulse, 0.8f, 0.12f, {}});
    // The pulse is switched on before the marker is deactivated below, so activating the object is
    // enough to show it moving.
    bob->setBool("run", true);
    marker->setActive(false);
    list->btnShowThanhtich = marker;

    // The display's trophy button opens the same list.
    if (b.hub->btnRewards)
        if (auto* control = b.hub->btnRewards->getComponent<DialogControll>()) {
            // The button's own DialogControll opens the dialog; the listener added below only
            // scrolls the list to a completed item.
            control->dialog = b.hub->dialog[achievementsDialog];
            if (auto* btn = b.hub->btnRewards->getComponent<lark::Button>()) {
                // The button belongs to the display and the list to the house, so either may go
                // first. The handle lets the tap do nothing once the list is gone.
                lark::Handle<DialogNhachinh> h = list;
                btn->addListener([h] {
                    if (h) h->CenterToItemComplete();
                });
            }
        }
}

void ProgressionScene::buildDaily(GamePlayBuild& b) {
    lark::Scene& s = b.scene;
    lark::GameObject* panel = GamePlayScene::dialogFrame(b, dailyDialog, "DialogDaily", "Daily", {960, 420});
    lark::GameObject* root = panel->parent();
    auto* daily = root->addComponent<DialogDaily>();
    // Amounts are copied in content order, so index 0 is the first day.
    for (const DailyReward& r : b.content.rewardDay) daily->rewardDay.push_back(r.amount);
    lark::Handle<DialogDaily> h = daily;
    // Slot centres run from -390 through 0 for the fourth day to 390 for the seventh. At 118 wide
    // and 130 apart they leave gaps of 12 and end at 449, inside the panel's half width of 480.
    for (int i = 0; i < 7; ++i) {
        float x = -390 + 130 * static_cast<float>(i);
        // The slot and its inner Claim button share this callback. The index counts from 0 while
        // the label counts from 1, so "Day 1" calls btnDailyClick(0).
        auto take = [h, i] {
            if (h) h->btnDailyClick(i);
        };
        lark::Button* btn =
            UiBuilder::button(s, panel, "btnDaily" + std::to_string(i), "", UiBuilder::center, {x, -30},
                              {118, 200}, take, i == 6 ? lark::Color{1, 0.85f, 0.4f, 1} : card);
        lark::GameObject* g = btn->gameObject();
        UiBuilder::label(s, g, "day", "Day " + std::to_string(i + 1), UiBuilder::topCenter, {0, -22},
                         {118, 32}, 20, ink, true)
            ->outline = false;
        // The calendar decides only the picture; the amount comes from the content. A kind other
        // than Coint or Gem gets the diamond icon.
        DailyCalendar::Kind kind = DailyCalendar::kindAt(i);
        std::string icon = kind == DailyCalendar::Kind::Coint ? "hud.coin"
                           : kind == DailyCalendar::Kind::Gem ? "hud.gem"
                                                              : "hud.diamond";
        UiBuilder::image(s, g, "icon", icon, UiBuilder::center, {0, 5}, {70, 70});
        // A content list shorter than seven days shows 0 in the remaining slots instead of reading
        // past its end.
        int amount = i < static_cast<int>(daily->rewardDay.size()) ? daily->rewardDay[i] : 0;
        UiBuilder::text(s, g, "amount", std::to_string(amount), UiBuilder::bottomCenter, {0, 28}, {118, 34},
                        24);
        // Today's slot says it is the one to tap, and pulses.
        lark::Button* claim = UiBuilder::button(s, g, "claim", "", UiBuilder::bottomCenter, {0, -22},
                                                {112, 40}, take, {0.25f, 0.62f, 0.2f, 1});
        UiBuilder::label(s, claim->gameObject(), "txt", "Claim", UiBuilder::center, {0, 0}, {108, 38}, 24,
                         {1, 1, 1, 1}, true);
        claim->gameObject()->setActive(false);
        g->addComponent<lark::Animator>()->bind("run",
                                                lark::EffectSpec{lark::Effect::Pulse, 0.9f, 0.08f, {}});
        // Both lists grow once per pass, so entry i of each belongs to the same slot and matches
        // the index passed to btnDailyClick.
        daily->arBtnDaily.push_back(btn);
        daily->arClaim.push_back(claim->gameObject());
    }
    // The hub gets the dialog's root, not the panel, so switching it on or off includes the frame
    // around the panel.
    b.hub->dialogDaily = root;
}

}  // namespace lm
