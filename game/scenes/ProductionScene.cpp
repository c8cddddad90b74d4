/*
 * Builds the factory side of the farm: a dialog with a panel per factory kind, the dialog for
 * buying a waiting slot, the dragged product and the decorator that turns a placed object into a
 * factory. The hub is where it all meets: it receives the product template, the dialogs at fixed
 * indices, the panels and their drop areas. A placed factory holds no pointer to its panel, only
 * idPanelNhamay, so a panel's place in hub->panelsNhamay must equal that number. makeFactory sets
 * up a factory directly and gets its parts from the decorators, so registerFactories has to run
 * before it.
 */
#include "game/scenes/ProductionScene.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/FitToParent.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ads/UnlockPanel.h"
#include "game/ads/rewardconttroler.h"
#include "game/building/PlaceableKinds.h"
#include "game/building/UnlockItem.h"
#include "game/content/GameContent.h"
#include "game/core/PopupParts.h"
#include "game/core/Until.h"
#include "game/field/HatgiongForllow.h"
#include "game/hub/GameManagerControll.h"
#include "game/production/DragItemMake.h"
#include "game/production/ItemMakeBtn.h"
#include "game/production/ItemMakeSp.h"
#include "game/production/LoadDialogNhamay.h"
#include "game/production/MouseDownObjThuhoachNhamay.h"
#include "game/production/NhamayControll.h"
#include "game/production/PanelParts.h"
#include "game/production/SPChothuhoach.h"
#include "game/production/VachamOsx.h"
#include "game/scenes/AdsScene.h"
#include "game/scenes/FarmColors.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/MouseDownCloseDialog.h"

namespace lm {

using namespace farmColor;

namespace {

using lark::Color;
using lark::GameObject;
using lark::Scene;
using lark::Vec2;
using lark::Vec3;

// Covers locked slots and locked recipes alike; at 0.86 the picture beneath shows faintly while
// the white text stays readable.
const Color lockShade{0.2f, 0.15f, 0.1f, 0.86f};

// The dragged product: its picture above the dialogs, a small contact area and a body so it reports.
lark::Prefab productTemplate() {
    return {"objMake", [](Scene& s) {
                GameObject* root = s.createObject("objMake");
                root->setTag("objMake");
                root->addComponent<lark::SpriteRenderer>("", "Canvas", 60);
                root->transform().setLocalScale({1.2f, 1.2f, 1});
                root->addComponent<lark::CircleCollider2D>(0.15f, true);
                root->addComponent<lark::Rigidbody2D>();
                // The same component moves the feed bag and other dragged things; this flag tells
                // it that a product is being carried.
                root->addComponent<HatgiongForllow>()->checkItemMake = true;
                return root;
            }};
}

// Makes a button for as many goods as a factory can hold, all hidden and stacked on one point, so
// showing finished goods needs no new objects. SPChothuhoach gets them in order and has to place
// and show those in use.
lark::Prefab bubbleTemplate() {
    return {"objChothuhoach", [](Scene& s) {
                GameObject* root = s.createObject("objChothuhoach");
                auto* sp = root->addComponent<SPChothuhoach>();
                GameObject* bg = s.createObject("bg", root);
                bg->transform().setLocalPosition({0, 1.45f, -0.3f});
                auto* bgSprite = bg->addComponent<lark::SpriteRenderer>("bubble.ready", "move", 30);
                bgSprite->size = Vec2{0.9f, 0.9f};
                auto* anim = bg->addComponent<lark::Animator>();
                anim->bind("idle", lark::EffectSpec{lark::Effect::Pulse, 1.2f, 0.05f, {}});
                anim->setBool("idle", true);
                // The background's renderer is handed over, with its size set explicitly above, so
                // the bubble can be adapted to the number of goods.
                sp->rtGridlayout = bgSprite;
                for (int i = 0; i < NhamayControll::maxGoods; ++i) {
                    GameObject* btn = s.createObject("item" + std::to_string(i), root);
                    // Lies 0.1 nearer than the background and one order higher, so a good is drawn
                    // over the bubble and not lost behind it.
                    btn->transform().setLocalPosition({0, 1.45f, -0.4f});
                    btn->transform().setLocalScale({1.15f, 1.15f, 1});
                    btn->addComponent<lark::SpriteRenderer>("", "move", 31);
                    btn->addComponent<lark::CircleCollider2D>(0.3f, true);
                    // Equals the button's place in itemChothuhoach, which lets a touch tell which
                    // good is meant.
                    btn->addComponent<MouseDownObjThuhoachNhamay>()->id = i;
                    btn->setActive(false);
                    sp->itemChothuhoach.push_back(btn);
                }
                return root;
            }};
}

// The recipe card, standing on the recipe it was opened for.
lark::Prefab infoCardTemplate() {
    return {
        "infoItemMake", [](Scene& s) {
            GameObject* root = s.createObject("infoItemMake");
            root->setLayer(5);
            auto& rt = lark::RectTransform::of(*root);
            rt.sizeDelta = {250, 190};
            // The pivot lies outside the card, 0.35 of its height below the bottom edge: 0.35
            // times 190 is 66.5. Placed on a recipe, the card therefore floats that far above the
            // point instead of covering it.
            rt.pivot = {0.5f, -0.35f};
            auto* bg = root->addComponent<lark::Image>();
            bg->color = {0.25f, 0.16f, 0.08f, 0.94f};
            bg->raycastTarget = true;
            auto* card = root->addComponent<ItemMakeSp>();
            card->txtName = UiBuilder::text(s, root, "txtName", "", UiBuilder::center, {0, 70}, {240, 34}, 22,
                                            {1, 0.9f, 0.55f, 1}, true);
            UiBuilder::image(s, root, "iconTime", "hud.clock", UiBuilder::center, {-95, 36}, {26, 26});
            card->txtTimept =
                UiBuilder::text(s, root, "txtTimept", "", UiBuilder::center, {-40, 36}, {90, 28}, 20, white);
            UiBuilder::image(s, root, "iconKho", "hud.warehouse", UiBuilder::center, {35, 36}, {26, 26});
            card->txtSlKho =
                UiBuilder::text(s, root, "txtSlKho", "", UiBuilder::center, {85, 36}, {70, 28}, 20, white);
            // Three rows, the same number buildRecipe fills each material list up to. They stand
            // at y 0, -40 and -80, and with a height of 38 they leave 2 between them.
            for (int i = 0; i < 3; ++i) {
                GameObject* row = UiBuilder::rect(s, root, "item" + std::to_string(i), UiBuilder::center,
                                                  {0, 0 - 40.0f * static_cast<float>(i)}, {230, 38});
                // Child 0: the stock; child 1: "/quantity"; child 2: the material's picture.
                UiBuilder::text(s, row, "txtKho", "", UiBuilder::center, {20, 0}, {60, 34}, 22, white, true);
                UiBuilder::text(s, row, "txtSl", "", UiBuilder::center, {62, 0}, {60, 34}, 22, white);
                UiBuilder::image(s, row, "icon", "", UiBuilder::center, {-70, 0}, {36, 36});
                // Row i belongs to material i, so the rows must be added in this order.
                card->objItemNedd.push_back(row);
            }
            return root;
        }};
}

// The title comes from the first shop entry with the tag, with a plain word as fallback when the
// shop doesn't sell the kind. registerFactories walks the same list but keeps the last match, so a
// tag should stand in the shop once.
std::string factoryLabel(const GameContent& c, const std::string& tag) {
    for (const ShopEntry& e : c.nhaEntries)
        if (e.tag == tag) return e.label;
    return "Factory";
}

// One waiting slot: the good, the lock with its price over it; a button to buy it, a drop area.
GameObject* buildSlot(Scene& s, GameObject* parent, LoadDialogNhamay* d, int k, Vec2 at,
                      GameManagerControll* hub) {
    // The button is bound to the same call whether the slot is locked or not, so the dialog has to
    // judge the slot's state itself. k also indexes slotPrices and must be a valid slot number.
    // buildPanel puts the slots at x -60, 110 and 280, which leaves 30 between them.
    lark::Button* btn = UiBuilder::button(
        s, parent, "osx" + std::to_string(k), "", UiBuilder::center, at, {140, 140},
        [d, k] { d->btnUnlockClick(k); }, wood);
    GameObject* slot = btn->gameObject();
    GameObject* item =
        UiBuilder::image(s, slot, "item", "", UiBuilder::center, {0, 0}, {100, 100})->gameObject();
    // With the good hidden and the lock left visible, a slot starts out as locked and empty until
    // the dialog fills it for a factory.
    item->setActive(false);
    GameObject* lock =
        UiBuilder::image(s, slot, "lock", "", UiBuilder::center, {0, 0}, {140, 140}, lockShade)->gameObject();
    UiBuilder::image(s, lock, "iconLock", "hud.lock", UiBuilder::center, {0, 24}, {52, 52});
    UiBuilder::text(s, lock, "txtPrice", std::to_string(LoadDialogNhamay::slotPrices[k]), UiBuilder::center,
                    {12, -36}, {60, 40}, 28, white, true);
    UiBuilder::image(s, lock, "iconKc", "hud.diamond", UiBuilder::center, {-26, -36}, {32, 32});
    // As large as the button, so a product can be let go anywhere on the slot.
    auto* drop = slot->addComponent<lark::BoxCollider2D>(Vec2{140, 140}, true);
    slot->addComponent<VachamOsx>()->icon = item;
    // Gives the dialog the good and the lock directly, since btnLock holds only the slot object.
    auto* parts = slot->addComponent<SlotParts>();
    parts->item = item;
    parts->lock = lock;
    // The hub's list grows by four for each factory kind: first the head's area, then slots 0 to
    // 2.
    hub->box2D.push_back(drop);
    return slot;
}

GameObject* buildRecipe(Scene& s, GameObject* content, LoadDialogNhamay* d, lark::ScrollRect* scroll,
                        const GameContent& c, const Recipe& r, float x) {
    // Null when the recipe's product id lies outside the goods list. The card is still built, with
    // "?" for a name, so a bad id costs one card's looks and doesn't shift the recipes after it.
    const NongSan* rec =
        r.idsp >= 0 && r.idsp < static_cast<int>(c.DataNongSan.size()) ? &c.DataNongSan[r.idsp] : nullptr;
    // Created without a click action because the action needs the button's own object, which
    // exists only afterwards; the listener is added two steps later.
    lark::Button* btn = UiBuilder::button(s, content, "recipe" + std::to_string(r.idsp), "",
                                          UiBuilder::center, {x, 0}, {128, 160}, nullptr, paper);
    GameObject* g = btn->gameObject();
    btn->addListener([d, g] { d->btnItemClick(g); });
    // Child 0: the product with its name; child 1: the lock overlay over it, its text first.
    GameObject* face = UiBuilder::rect(s, g, "face", UiBuilder::center, {0, 0}, {128, 160});
    UiBuilder::image(s, face, "icon", rec ? rec->iconMake : "", UiBuilder::center, {0, 8}, {84, 84});
    std::string name = rec ? Until::text(rec->nameV, rec->nameE) : "?";
    UiBuilder::text(s, face, "name", name, UiBuilder::center, {0, -60}, {124, 30}, 17, ink, true)->outline =
        false;
    // The shade stops above the name, which stays dark on the light card.
    GameObject* lock =
        UiBuilder::image(s, g, "lock", "", UiBuilder::center, {0, 18}, {128, 124}, lockShade)->gameObject();
    // The shade ends at 18 - 62 = -44 and the name's box begins at -60 + 15 = -45, so they miss
    // each other by 1. Moving either needs the other checked.
    UiBuilder::text(s, lock, "txt", "", UiBuilder::center, {0, -32}, {124, 48}, 18, white, true);
    UiBuilder::image(s, lock, "icon", "hud.lock", UiBuilder::center, {0, 20}, {48, 48});
    // Hidden at first; UnlockItem below carries the level that decides about it.
    lock->setActive(false);
    auto* drag = g->addComponent<DragItemMake>();
    drag->loadDialogNhamay = d;
    drag->idsp = r.idsp;
    // The card lies inside the scrolling strip, so its drag is given the strip it shares the
    // pointer with.
    drag->scrollRect = scroll;
    auto* make = g->addComponent<ItemMakeBtn>();
    // Copied from the content and then filled up to three, so code that reads three materials
    // finds them all: a recipe with one material becomes that one and two of {0, 0}. A longer list
    // would stay as it is.
    make->itemNedd = r.itemNedd;
    while (make->itemNedd.size() < 3) make->itemNedd.push_back({0, 0});
    auto* unlock = g->addComponent<UnlockItem>();
    unlock->checkItemake = true;
    unlock->levelUnlock = r.levelUnlock;
    return g;
}

// The kind's unlock panel: slot k is the recipe whose video slot is k, its lock picture the recipe's level
// lock, and a video button on that lock opens the recipe before its level. A slot that no reward id opens
// keeps its level lock alone. Added while the panel is inactive, so the panel wakes with its slots filled.
void buildUnlockPanel(Scene& s, GameObject* panel, const FactoryKind& kind,
                      const std::vector<GameObject*>& recipes) {
    // A kind without an unlock panel is normal and passes silently, unlike an unknown name just
    // below, which is reported.
    if (kind.unlockPanel.empty()) return;
    const UnlockPanel::Kind* k = UnlockPanel::kind(kind.unlockPanel);
    if (!k) {
        // Only reported: the panel is still built and its recipes keep their level locks, so a
        // wrong name in the content does not stop the scene.
        std::cerr << "factory \"" << kind.tag << "\": no unlock panel \"" << kind.unlockPanel << "\"\n";
        return;
    }
    auto* unlock = panel->addComponent<UnlockPanel>();
    unlock->panel = k->name;
    // Sized by the panel's slot count and not by the recipes, so a slot that no recipe claims
    // stays in the list as an empty entry and the others keep their numbers.
    unlock->imglock.resize(k->slots);
    unlock->videobtn.resize(k->slots);
    // Shared because the callback set at the end outlives this function. Handles are used so that
    // a button destroyed in the meantime comes back as null instead of a dangling pointer.
    auto buttons = std::make_shared<std::vector<lark::Handle<lark::Button>>>(k->slots);
    for (std::size_t i = 0; i < kind.recipes.size() && i < recipes.size(); ++i) {
        int slot = kind.recipes[i].videoSlot;
        // Skips recipes without a usable video slot; a negative number or one at or past the slot
        // count would index outside the lists.
        if (slot < 0 || slot >= k->slots) continue;
        // Found by the name buildRecipe gives it. Renaming that child would silently leave the
        // recipe without a video unlock.
        GameObject* lock = recipes[i]->find("lock");
        if (!lock) continue;
        // Entered before the reward id is checked, so the panel knows the lock and the button of a
        // slot even when no video can open it. If two recipes name the same slot, the later one
        // takes its place.
        unlock->imglock[slot] = lock;
        (*buttons)[slot] = recipes[i]->getComponent<lark::Button>();
        int id = rewardconttroler::rewardId(k->name, slot);
        if (id < 0) continue;
        GameObject* video =
            AdsScene::videoButton(s, lock, "videobtn", id, true, UiBuilder::center, {38, 56}, {48, 48});
        // Hidden until something decides to offer it; as a child of the lock it also disappears
        // whenever the lock does.
        video->setActive(false);
        unlock->videobtn[slot] = video;
    }
    // An open recipe takes taps whatever the level; with its lock hidden it also takes drags.
    unlock->onSlotOpened = [buttons](int slot) {
        // The slot number comes from outside, so it is checked again, and a slot without a recipe
        // has an empty handle that is passed over.
        if (slot >= 0 && slot < static_cast<int>(buttons->size()))
            if (lark::Button* b = (*buttons)[slot].get()) b->interactable = true;
    };
}

// Called with a null kind for an index no factory uses. It then returns a bare hidden frame
// without LoadDialogNhamay, which serves only to keep the panels after it at their own index.
GameObject* buildPanel(GamePlayBuild& b, GameObject* panels, const FactoryKind* kind, lark::Prefab infoCard) {
    Scene& s = b.scene;
    const GameContent& c = b.content;
    GameManagerControll* hub = b.hub;
    std::string name = kind ? "panel " + kind->tag : "panel";
    GameObject* panel =
        UiBuilder::image(s, panels, name, "", UiBuilder::center, {0, 0}, {1100, 620}, paper, true)
            ->gameObject();
    panel->addComponent<lark::FitToParent>(lark::Vec2{1100, 620} + UiBuilder::dialogMargin);
    // Switched off before the components are added, so that they wake when the panel is first
    // shown, with their fields filled. Moving this to the end would wake LoadDialogNhamay while
    // its pointers are still unset.
    panel->setActive(false);
    if (!kind) return panel;
    auto* d = panel->addComponent<LoadDialogNhamay>();
    d->infoItemMake = infoCard;
    UiBuilder::label(s, panel, "title", factoryLabel(c, kind->tag), UiBuilder::center, {0, 265}, {900, 60},
                     36, ink, true);
    // The component that closes the dialog sits on the root, one level above panels. The button
    // goes through it, so button and backdrop close the dialog in the same way.
    GameObject* dialogRoot = panels->parent();
    UiBuilder::button(
        s, panel, "btnClose", "hud.close", UiBuilder::topRight, {-32, -32}, {56, 56},
        [dialogRoot] {
            if (auto* closer = dialogRoot->getComponent<MouseDownCloseDialog>()) closer->btnCloseClick();
        },
        red);

    // The head display: the good in production, its countdown bar and the speed-up.
    GameObject* head =
        UiBuilder::image(s, panel, "itemDangsx", "", UiBuilder::center, {-330, 90}, {300, 250}, wood, false)
            ->gameObject();
    d->itemDangsx = head;
    UiBuilder::image(s, head, "frame", "", UiBuilder::center, {0, 40}, {150, 150}, {0.95f, 0.85f, 0.65f, 1});
    lark::Image* icon = UiBuilder::image(s, head, "icon", "", UiBuilder::center, {0, 40}, {120, 120});
    d->icon = icon;
    // Groups the bar, its fill and the time text under one object, so the whole countdown can be
    // shown or hidden at once.
    GameObject* load = UiBuilder::rect(s, head, "objTimeLoad", UiBuilder::center, {-40, -80}, {200, 40});
    d->objTimeLoad = load;
    lark::Image* track =
        UiBuilder::image(s, load, "bar", "", UiBuilder::center, {0, 0}, {200, 36}, {0.35f, 0.25f, 0.15f, 1});
    // Centred in the track of 200 by 36, the fill of 196 by 32 leaves a border of 2 on each side.
    lark::Image* fill =
        UiBuilder::image(s, track->gameObject(), "fill", "", UiBuilder::center, {0, 0}, {196, 32}, green);
    d->imgLoad = fill;
    d->txtTime = UiBuilder::text(s, track->gameObject(), "txtTime", "", UiBuilder::center, {0, 0}, {196, 36},
                                 24, white, true);
    lark::Button* buy = UiBuilder::button(
        s, head, "btnBuy", "", UiBuilder::center, {100, -80}, {84, 52}, [d] { d->btnBuyClick(); }, blue);
    d->btnBuy = buy->gameObject();
    UiBuilder::image(s, buy->gameObject(), "icon", "hud.diamond", UiBuilder::center, {-20, 0}, {30, 30});
    d->txtDiamod = UiBuilder::text(s, buy->gameObject(), "txtDiamod", "1", UiBuilder::center, {16, 0},
                                   {44, 44}, 26, white, true);
    // Makes the head a place to drop a product too, over its full 300 by 250. Its VachamOsx points
    // at the picture of the good in production, as those of the waiting slots point at theirs.
    auto* headDrop = head->addComponent<lark::BoxCollider2D>(Vec2{300, 250}, true);
    head->addComponent<VachamOsx>()->icon = icon->gameObject();
    hub->box2D.push_back(headDrop);

    // The waiting slots.
    for (int k = 0; k < 3; ++k)
        d->btnLock[k] = buildSlot(s, panel, d, k, {-60.0f + 170.0f * static_cast<float>(k), 110}, hub);
    UiBuilder::text(s, panel, "hint",
                    Until::text("Kéo sản phẩm lên một ô trống", "Drag a product up onto a free slot"),
                    UiBuilder::center, {110, 5}, {560, 36}, 22, ink);

    // The recipe strip.
    GameObject* strip =
        UiBuilder::image(s, panel, "strip", "", UiBuilder::center, {0, -185}, {1040, 200}, wood, true)
            ->gameObject();
    GameObject* view = UiBuilder::rect(s, strip, "viewport", UiBuilder::center, {0, 0}, {900, 190});
    view->addComponent<lark::RectMask>();
    // Fully transparent: it adds nothing to see but gives the viewport an area to be hit,
    // including the gaps between the cards.
    view->addComponent<lark::Image>()->color = {0, 0, 0, 0};
    auto* scroll = view->addComponent<lark::ScrollRect>();
    // The strip moves sideways only, so a drag upward remains free for pulling a product out to a
    // slot.
    scroll->vertical = false;
    scroll->viewport = &lark::RectTransform::of(*view);
    d->scrollRect = scroll;
    float step = 140;
    // Each card is 128 wide on a step of 140, so 12 lies between cards and also before the first
    // and after the last. Six recipes need 852 and get the viewport's 900; seven need 992, and
    // from there on the strip scrolls.
    float width = std::max(900.0f, step * static_cast<float>(kind->recipes.size()) + 12);
    // Anchored to the viewport's left edge and moved by half its own width, so the left ends meet
    // and the strip opens on the first recipe however long it is.
    GameObject* content = UiBuilder::rect(s, view, "content", {0, 0.5f}, {width / 2, 0}, {width, 190});
    scroll->content = &lark::RectTransform::of(*content);
    // Kept in the order of kind->recipes, because buildUnlockPanel pairs the two lists by index.
    std::vector<GameObject*> recipes;
    for (std::size_t i = 0; i < kind->recipes.size(); ++i)
        recipes.push_back(buildRecipe(s, content, d, scroll, c, kind->recipes[i],
                                      -width / 2 + 76 + step * static_cast<float>(i)));
    // Must follow the recipes, whose lock children and buttons it looks up.
    buildUnlockPanel(s, panel, *kind, recipes);
    // The strip is 1040 wide and the viewport 900, which leaves 70 on each side. An arrow 48 wide,
    // centred 36 from the edge, covers 12 to 60 and so stays clear of the cards.
    lark::Button* left = UiBuilder::button(
        s, strip, "btnLeft", "", {0, 0.5f}, {36, 0}, {48, 120}, [d] { d->dragScrollHo(-1); }, woodDark);
    UiBuilder::text(s, left->gameObject(), "txt", "<", UiBuilder::center, {0, 0}, {48, 120}, 36, white, true);
    lark::Button* right = UiBuilder::button(
        s, strip, "btnRight", "", {1, 0.5f}, {-36, 0}, {48, 120}, [d] { d->btnNextClick(); }, woodDark);
    UiBuilder::text(s, right->gameObject(), "txt", ">", UiBuilder::center, {0, 0}, {48, 120}, 36, white,
                    true);
    return panel;
}

}  // namespace

// Templates and dialogs only fill the hub; the factories registered last refer to their panel by
// number, so no pointer from the earlier steps is passed on.
void ProductionScene::build(GamePlayBuild& b) {
    buildTemplates(b);
    buildFactoryDialog(b);
    buildSlotDialog(b);
    registerFactories(b);
}

void ProductionScene::buildTemplates(GamePlayBuild& b) {
    b.hub->objMake = productTemplate();
}

void ProductionScene::buildFactoryDialog(GamePlayBuild& b) {
    Scene& s = b.scene;
    GameManagerControll* hub = b.hub;
    // Only ever grows the list, so dialogs that other parts have already entered keep their
    // places. The write at the end of this method counts on dialogNhamay being within it.
    if (static_cast<int>(hub->dialog.size()) <= dialogThemOsx) hub->dialog.resize(dialogThemOsx + 1);
    GameObject* root = UiBuilder::stretch(s, b.dialogs, "DialogNhamay");
    root->addComponent<lark::Image>()->color = {0, 0, 0, 0.55f};
    root->addComponent<MouseDownCloseDialog>();
    // One panel per factory kind, at the kind's panel index.
    GameObject* panels = UiBuilder::stretch(s, root, "panels");
    auto* parts = root->addComponent<PanelsParts>();
    // The highest panel index plus one, not the number of kinds. With indices 0, 1 and 3 the count
    // is 4, and index 2 gets an empty panel.
    int count = 0;
    for (const FactoryKind& f : b.content.factories) count = std::max(count, f.idPanelNhamay + 1);
    lark::Prefab card = infoCardTemplate();
    for (int i = 0; i < count; ++i) {
        const FactoryKind* kind = nullptr;
        // Searches the whole list for each index, so the kinds may stand in the content in any
        // order; if two claim the same index, the later one gets the panel.
        for (const FactoryKind& f : b.content.factories)
            if (f.idPanelNhamay == i) kind = &f;
        GameObject* panel = buildPanel(b, panels, kind, card);
        // An empty panel gives null here on purpose: the entry holds the place, and whoever reads
        // the list must allow for it.
        hub->panelsNhamay.push_back(panel->getComponent<LoadDialogNhamay>());
        parts->panels.push_back(panel);
    }
    root->setActive(false);
    hub->dialog[dialogNhamay] = root;
}

void ProductionScene::buildSlotDialog(GamePlayBuild& b) {
    Scene& s = b.scene;
    GameManagerControll* hub = b.hub;
    GameObject* panel = GamePlayScene::dialogFrame(b, dialogThemOsx, "DialogMoOsx",
                                                   Until::text("Mở khóa ô", "Unlock slot"), {540, 360});
    // The closing component sits on the frame's root, the parent of the returned panel. The two
    // flags mark this dialog as lying over the factory dialog, which has to be there again when it
    // closes.
    if (auto* closer = panel->parent()->getComponent<MouseDownCloseDialog>()) {
        closer->dialogMoosx = true;
        closer->checkShowPanel = true;
    }
    // The close button of the frame closes the dialog over the factory dialog the same way.
    UiBuilder::text(s, panel, "question",
                    Until::text("Mở khóa ô sản xuất này?", "Unlock this production slot?"), UiBuilder::center,
                    {0, 60}, {480, 50}, 26, ink);
    GameObject* price =
        UiBuilder::image(s, panel, "price", "", UiBuilder::center, {0, -20}, {180, 70}, wood)->gameObject();
    UiBuilder::text(s, price, "txt", "2", UiBuilder::center, {24, 0}, {100, 60}, 36, white, true);
    UiBuilder::image(s, price, "icon", "hud.diamond", UiBuilder::center, {-50, 0}, {48, 48});
    // The action passes no slot number, so the slot being bought must be noted before this dialog
    // opens.
    lark::Button* yes = UiBuilder::button(
        s, panel, "btnYes", "", UiBuilder::center, {0, -115}, {220, 70},
        [hub] { hub->btnYesMothemOsxClick(); }, green);
    UiBuilder::text(s, yes->gameObject(), "label", Until::text("Mở khóa", "Unlock"), UiBuilder::center,
                    {0, 0}, {220, 70}, 30, white, true);
}

// Each kind is registered under its own tag, and nothing is built here: the decorator runs once
// per placed factory. It captures plain numbers and a template instead of the kind, so it doesn't
// depend on the content list.
void ProductionScene::registerFactories(GamePlayBuild& b) {
    lark::Prefab bubble = bubbleTemplate();
    for (const FactoryKind& kind : b.content.factories) {
        // Stays 0 for a kind that the shop doesn't list.
        int levelUnlock = 0;
        for (const ShopEntry& e : b.content.nhaEntries)
            if (e.tag == kind.tag) levelUnlock = e.levelUnlock;
        int panel = kind.idPanelNhamay;
        PlaceableKinds::add(kind.tag, [panel, levelUnlock, bubble](GameObject* obj, const ObjShop&) {
            // The object may already have an Animator; it is used then, so that "run" joins the
            // states bound before and no second one is added.
            auto* anim = obj->getComponent<lark::Animator>();
            if (!anim) anim = obj->addComponent<lark::Animator>();
            // Only bound, not switched on: a new factory stands still until its "run" flag is set.
            anim->bind("run", lark::EffectSpec{lark::Effect::Bounce, 0.9f, 0.03f, {}});
            auto* n = obj->addComponent<NhamayControll>();
            n->idPanelNhamay = panel;
            n->levelUnlock = levelUnlock;
            n->objChothuhoach = bubble;
        });
    }
}

// shopIndex has to be valid in both lists, since nhaEntries supplies the looks and objNha, at the
// same index, the entry for the decorator. Otherwise nothing is created and the result is null,
// which callers must check.
GameObject* ProductionScene::makeFactory(Scene& scene, const GameContent& c, int shopIndex, int idLuoi,
                                         float x, float y) {
    if (shopIndex < 0 || shopIndex >= static_cast<int>(c.nhaEntries.size()) ||
        shopIndex >= static_cast<int>(c.objNha.size()))
        return nullptr;
    const ShopEntry& e = c.nhaEntries[shopIndex];
    GameObject* obj = scene.createObject(e.obj);
    obj->setTag(e.tag);
    obj->transform().setPosition({x, y, 0});
    obj->addComponent<lark::SpriteRenderer>(e.picture, "Default", 5)->size = e.size;
    obj->addComponent<lark::BoxCollider2D>(e.size, true);
    PlaceableKinds::decorate(e.tag, obj, c.objNha[shopIndex]);
    // Possible only after decoration, which adds NhamayControll. For a shop item that is not a
    // factory the component is missing, and idLuoi is simply not used.
    if (auto* n = obj->getComponent<NhamayControll>()) n->idLuoi = idLuoi;
    return obj;
}

}  // namespace lm
