/*
 * Builds what the player needs to buy, place and move things on the farm: the parent groups, the
 * grid of cells, the move buttons, the templates of placeable objects and the shop. A template is
 * a name with a function that creates the object when asked, holding its own copy of the shop
 * entry and looking up the hub's record at that moment. Shop buttons check their lock and then
 * hand the tap to ShopController. The hub's shelves must be filled before build runs, since
 * templates are stored in them and prices read from them, and the groups must exist before the
 * shop, which passes two of them on.
 */
#include "game/scenes/BuildingScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/building/MouseDownHangrao.h"
#include "game/building/MouseDownLuoi.h"
#include "game/building/MouseDownScale.h"
#include "game/building/MoveObj.h"
#include "game/building/MoveParts.h"
#include "game/building/ObjIdMapPosInstance.h"
#include "game/building/PlaceableKinds.h"
#include "game/building/SetOder.h"
#include "game/building/ShopButtonParts.h"
#include "game/building/ShopController.h"
#include "game/building/SortObjBuidding.h"
#include "game/building/UnlockItem.h"
#include "game/building/haveindication.h"
#include "game/content/GameContent.h"
#include "game/core/Until.h"
#include "game/hub/GameManagerControll.h"
#include "game/scenes/FarmColors.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/UiBuilder.h"
#include "game/scenes/WorldParts.h"
#include "game/ui/DialogControll.h"

namespace lm {

using namespace farmColor;

namespace {

using world::box;
using world::sprite;

using lark::Color;
using lark::GameObject;
using lark::Prefab;
using lark::Scene;
using lark::Vec2;
using lark::Vec3;

const Color shopBlue{0.2f, 0.55f, 0.85f, 1};
const Color card{0.95f, 0.86f, 0.66f, 1};

// What an object covers on the ground; pieces and small decorations fit inside one cell.
Vec2 footprintOf(const ShopEntry& e) {
    if (e.tag == "hangraoInstan" || e.tag == "roadInstan") return {1.0f, 0.6f};
    // Keeps a narrow decoration's own width and cuts a wide one to a cell: 0.7 stays 0.7, 2.0
    // becomes 1.0.
    if (e.tag == "trangtri") return {std::min(e.size.x, 1.0f), 0.6f};
    // Slightly narrower than the picture, with lower limits: a 3 x 2.5 picture covers 2.7 x 1.5,
    // while a 1 x 0.8 one would give 0.7 x 0.48 and is raised to 1 x 0.6.
    return {std::max(1.0f, e.size.x - 0.3f), std::max(0.6f, e.size.y * 0.6f)};
}

// The picture stands on its cell: its foot a little under the cell's centre.
float liftOf(const ShopEntry& e) {
    // Puts the foot 0.4 below the root whatever the height: a picture 2 high has its centre at 0.6
    // and its lower edge at -0.4.
    return e.size.y / 2 - 0.4f;
}

// One template shared by all placeable objects. Nothing is created until it is instantiated, and
// the hint is a child of the arrow so that it goes wherever the arrow goes.
Prefab arrowTemplate() {
    return {"muiten", [](Scene& s) {
                GameObject* root = s.createObject("muiten");
                root->addComponent<lark::SpriteRenderer>("move.arrow", "move", 200);
                auto* anim = root->addComponent<lark::Animator>();
                anim->bind("idle", lark::EffectSpec{lark::Effect::Bounce, 0.6f, 0.15f, {}});
                anim->setBool("idle", true);
                // Letting go and dragging again does nothing: the hint says the finger must stay down.
                GameObject* hint =
                    UiBuilder::worldCanvas(s, "hint", {360, 56}, 0.006f, UiBuilder::toolPopupOrder);
                // The canvas is created on its own and attached here, then placed above the arrow.
                // Its scale of 0.006 turns 360 x 56 into about 2.2 x 0.34 world units.
                hint->setParent(root, false);
                hint->transform().setLocalPosition({0, 0.6f, 0});
                UiBuilder::image(s, hint, "back", "", UiBuilder::center, {0, 0}, {360, 56},
                                 {0.2f, 0.13f, 0.05f, 0.8f});
                UiBuilder::label(s, hint, "txt", "Hold and drag to move", UiBuilder::center, {0, 0},
                                 {340, 50}, 26, {1, 1, 1, 1}, true);
                return root;
            }};
}

// These effects are bound on the holder of a piece's pictures, a child of the object, so they
// leave the root with its colliders and MoveObj alone.
void bindMoveAnim(lark::Animator* anim) {
    anim->bind("move", lark::EffectSpec{lark::Effect::Pulse, 0.8f, 0.05f, {}});
    anim->bind("put", lark::EffectSpec{lark::Effect::Bounce, 0.25f, 0.08f, {}});
}

// The visible part of a fence or road piece: the animation holder with the main and second sprites.
Prefab pieceVisual(const std::string& name, const std::string& picture, Vec2 size, float lift) {
    // All values are captured by copy, because the function is kept and run long after this call
    // has returned.
    return {name, [name, picture, size, lift](Scene& s) {
                GameObject* holder = s.createObject(name);
                bindMoveAnim(holder->addComponent<lark::Animator>());
                GameObject* main = sprite(s, holder, "sprite", picture, {0, lift, 0});
                main->getComponent<lark::SpriteRenderer>()->size = size;
                GameObject* shadow = sprite(s, holder, "shadow", "place.shadow", {0, -0.05f, 0});
                // For pieces the parts belong to the holder and not to the root, so each fence
                // variant brings its own sprite and shadow references.
                auto* parts = holder->addComponent<MoveParts>();
                parts->sprite = main->getComponent<lark::SpriteRenderer>();
                parts->shadow = shadow->getComponent<lark::SpriteRenderer>();
                return holder;
            }};
}

// The shell every placeable object shares: tag, colliders, draw order, identity and MoveObj.
void finishShell(Scene& s, GameObject* root, const ShopEntry& e, const lark::Prefab& arrow, bool indicators) {
    // Two boxes with different jobs: the first lies at the root and covers the ground, the second
    // covers the picture and is raised by the same lift. The second is the one handed to MoveObj
    // as boxClick, so it has to exist before that component is set up.
    Vec2 foot = footprintOf(e);
    root->addComponent<lark::BoxCollider2D>(foot, true);
    auto* tap = root->addComponent<lark::BoxCollider2D>(e.size, true);
    tap->offset = {0, liftOf(e)};
    if (indicators) {
        // Drawn one order below the default and 0.15 larger than the footprint on each side. It
        // starts hidden.
        GameObject* ind = sprite(s, root, "indicators", "place.indicator", {0, 0, 0.01f}, "Default", -1);
        ind->getComponent<lark::SpriteRenderer>()->size = Vec2{foot.x + 0.3f, foot.y + 0.3f};
        ind->setActive(false);
    }
    root->addComponent<SetOder>();
    // The index is only a place within one shelf, so the tag is stored with it to tell entries of
    // different shelves apart.
    auto* ident = root->addComponent<ObjIdMapPosInstance>();
    ident->objtag = e.tag;
    ident->id = e.index;
    ident->levelUnlock = e.levelUnlock;
    auto* move = root->addComponent<MoveObj>();
    move->boxClick = tap;
    move->imgmuiten = arrow;
    if (indicators) root->addComponent<haveindication>();
}

using Shelf = std::vector<ObjShop> GameManagerControll::*;

// Finds the hub's record when an object is created, not when its template is built, so later
// changes to the shelf are seen. The shelf is a pointer to member, which lets a template name a
// list without holding a pointer into the hub. Without a hub, or with an index out of range, the
// result is a static empty record, so the reference stays valid.
const ObjShop& shelfEntry(Shelf shelf, int index) {
    static const ObjShop none;
    GameManagerControll* h = GameManagerControll::instance.get();
    if (!h) return none;
    const auto& arr = h->*shelf;
    return index >= 0 && index < static_cast<int>(arr.size()) ? arr[index] : none;
}

Prefab placeableTemplate(const ShopEntry& e, Shelf shelf, const Prefab& arrow) {
    return {e.obj, [e, shelf, arrow](Scene& s) {
                GameObject* root = s.createObject(e.obj);
                root->setTag(e.tag);
                // "move" and "put" show nothing here: the root's scale is its facing.
                root->addComponent<lark::Animator>();
                GameObject* main = sprite(s, root, "sprite", e.picture, {0, liftOf(e), 0});
                main->getComponent<lark::SpriteRenderer>()->size = e.size;
                GameObject* shadow = sprite(s, root, "shadow", "place.shadow", {0, -0.1f, 0});
                auto* parts = root->addComponent<MoveParts>();
                parts->sprite = main->getComponent<lark::SpriteRenderer>();
                parts->shadow = shadow->getComponent<lark::SpriteRenderer>();
                // Objects tagged "chuong" get neither the indicator picture nor the haveindication
                // component.
                finishShell(s, root, e, arrow, e.tag != "chuong");
                // Runs last, so the parts added for this kind can find the tag, the colliders and
                // MoveObj already on the root.
                PlaceableKinds::decorate(e.tag, root, shelfEntry(shelf, e.index));
                return root;
            }};
}

Prefab pieceTemplate(const ShopEntry& e, Shelf shelf, const Prefab& arrow) {
    return {e.obj, [e, shelf, arrow](Scene& s) {
                GameObject* root = s.createObject(e.obj);
                root->setTag(e.tag);
                bool fence = e.tag == "hangraoInstan";
                std::vector<Prefab> variants;
                if (fence)
                    for (std::size_t i = 0; i < e.variants.size(); ++i)
                        variants.push_back(
                            pieceVisual("bien" + std::to_string(i), e.variants[i], e.size, liftOf(e)));
                // Covers roads and other pieces that are not fences, and fences without variant
                // pictures. It ensures at least one entry, which the use of variants[0] below
                // relies on.
                if (variants.empty()) variants.push_back(pieceVisual("bien0", e.picture, e.size, liftOf(e)));
                GameObject* shown = s.instantiate(variants[0], root->transform().position(), root);
                // Sets the visual exactly on the root, so that the pictures and the colliders
                // share one origin.
                shown->transform().setLocalPosition({0, 0, 0});
                finishShell(s, root, e, arrow, true);
                // MoveObj is created in finishShell, so its visual can only be set after that
                // call. Whole buildings leave this field alone, having their pictures directly
                // under the root.
                root->getComponent<MoveObj>()->visual = shown;
                if (fence) {
                    auto* h = root->addComponent<MouseDownHangrao>();
                    // The whole list goes along, with variant i at index i, and `obj` is the one
                    // shown now, variant 0. Changing the order of e.variants therefore changes
                    // which picture an index stands for.
                    h->objHangrao = variants;
                    h->namehangrao = e.obj;
                    h->locaSacle = {1, 1};
                    h->obj = shown;
                }
                PlaceableKinds::decorate(e.tag, root, shelfEntry(shelf, e.index));
                return root;
            }};
}

}  // namespace

void BuildingScene::build(GamePlayBuild& b) {
    buildGroups(b);
    buildGrid(b);
    buildMoveButtons(b);
    buildTemplates(b);
    buildShop(b);
}

void BuildingScene::buildGroups(GamePlayBuild& b) {
    GameManagerControll* hub = b.hub;
    hub->tfTrangtri = b.scene.createObject("tfTrangtri");
    hub->tfNhamay = b.scene.createObject("tfNhamay");
    hub->tfChuong = b.scene.createObject("tfChuong");
    hub->tfHangrao = b.scene.createObject("tfHangrao");
    hub->tfHouse = b.scene.createObject("tfHouse");
}

void BuildingScene::buildGrid(GamePlayBuild& b) {
    Scene& s = b.scene;
    const FarmLayout& layout = b.content.layout;
    GameObject* grounds = s.createObject("Grounds");
    b.hub->tfLuoi = grounds;
    int ground = lark::LayerMask::nameToLayer("ground");
    std::vector<Vec2> points;
    // The layout gives the outline as fractions of a cell: the point (0.5, 0) in a cell of 2 x 1
    // becomes (1, 0).
    for (Vec2 p : layout.gridCellPoints)
        points.push_back({p.x * layout.gridCellSize.x, p.y * layout.gridCellSize.y});
    // Fewer than three points make no area, so the outline of the full cell is used instead.
    if (points.size() < 3) points = box(layout.gridCellSize);
    // The cell's place in the layout is its id, used both in its name and in idLuoi. Inserting or
    // reordering cells renumbers those after them.
    for (std::size_t i = 0; i < layout.grid.size(); ++i) {
        const GridCell& cell = layout.grid[i];
        GameObject* obj = s.createObject("luoi" + std::to_string(i), grounds);
        obj->setLayer(ground);
        obj->transform().setPosition({cell.pos.x, cell.pos.y, 50});
        auto* pic = obj->addComponent<lark::SpriteRenderer>(layout.gridCellPicture, "Default", -200);
        pic->size = layout.gridCellSize;
        // The picture is off from the start while the collider stays on, so a cell can be hit
        // without being seen.
        pic->setEnabled(false);
        auto* poly = obj->addComponent<lark::PolygonCollider2D>(points, true);
        auto* luoi = obj->addComponent<MouseDownLuoi>();
        luoi->idLuoi = static_cast<int>(i);
        // A cell under a fixed building can never hold anything.
        if (!cell.reserved.empty()) poly->setEnabled(false);
    }
}

void BuildingScene::buildMoveButtons(GamePlayBuild& b) {
    Scene& s = b.scene;
    GameManagerControll* hub = b.hub;
    GameObject* group = UiBuilder::rect(s, b.display, "groupBtnMove", {1, 0.5f}, {-80, 40}, {130, 400});
    struct Btn {
        const char* name;
        const char* picture;
        Color color;
        std::function<void()> click;
    };
    const Btn btns[] = {{"btnRemove", "btn.remove", red, [hub] { hub->btnRemoveClick(); }},
                        {"btnRotation", "btn.rotate", shopBlue, [hub] { hub->btnRotationClick(); }},
                        {"btnTick", "btn.tick", green, [hub] { hub->btnTickClick(); }}};
    // A column at the right edge, out of the way of the farm in the middle of the screen.
    float y = 130;
    for (const Btn& d : btns) {
        lark::Button* btn =
            UiBuilder::button(s, group, d.name, "", UiBuilder::center, {0, y}, {104, 104}, d.click, d.color);
        UiBuilder::image(s, btn->gameObject(), "icon", d.picture, UiBuilder::center, {0, 0}, {80, 80});
        // The group's centre is 80 from the right edge and a button is 52 to each side of its own,
        // so a slide of 200 takes it fully off the screen.
        btn->gameObject()->addComponent<lark::Animator>()->bind(
            "hiden", lark::EffectSpec{lark::Effect::Slide, 0.2f, 0, {200, 0}});
        // The buttons stand at 130, 0 and -130; at 104 high they leave gaps of 26 and fit in the
        // 400-high group.
        y -= 130;
    }
    group->setActive(false);
    hub->groupBtnMove = group;
}

void BuildingScene::buildTemplates(GamePlayBuild& b) {
    GameManagerControll* hub = b.hub;
    const GameContent& c = b.content;
    Prefab arrow = arrowTemplate();
    // Each loop stops at the shorter list, so an entry without a hub record gets no template. The
    // template is stored at position i, while price and record lookups use e.index, so the two
    // have to be the same number in all four lists.
    for (std::size_t i = 0; i < c.nhaEntries.size() && i < hub->objNha.size(); ++i)
        hub->objNha[i].obj = placeableTemplate(c.nhaEntries[i], &GameManagerControll::objNha, arrow);
    for (std::size_t i = 0; i < c.trangtriEntries.size() && i < hub->objTrangtri.size(); ++i)
        hub->objTrangtri[i].obj =
            placeableTemplate(c.trangtriEntries[i], &GameManagerControll::objTrangtri, arrow);
    // Fences and roads use pieceTemplate, which keeps the pictures in a child holder that can be
    // exchanged; buildings and decorations have theirs directly under the root.
    for (std::size_t i = 0; i < c.wallEntries.size() && i < hub->objWall.size(); ++i)
        hub->objWall[i].obj = pieceTemplate(c.wallEntries[i], &GameManagerControll::objWall, arrow);
    for (std::size_t i = 0; i < c.roadEntries.size() && i < hub->objRoad.size(); ++i)
        hub->objRoad[i].obj = pieceTemplate(c.roadEntries[i], &GameManagerControll::objRoad, arrow);
}

namespace {

struct TabDef {
    const char* label;
    std::string lockedTag;
};

// A shop button: 0 name, 1 picture, 2 lock overlay (text first), 3 price, and for pets 4 the "use" marker.
UnlockItem* shopButton(Scene& s, GameObject* content, const std::string& name, const std::string& label,
                       const std::string& picture, int coint, int gem, int level, bool decoration, bool pet,
                       const GameManagerControll* hub, std::function<void(UnlockItem*)> click) {
    // Created without a callback, since the tap has to ask the UnlockItem that is added next.
    // Position and size matter little here, as the content's grid lays out the cards.
    lark::Button* btn = UiBuilder::button(s, content, "btn" + name, "", UiBuilder::center, {0, 0}, {170, 230},
                                          nullptr, paper);
    GameObject* g = btn->gameObject();
    auto* unlock = g->addComponent<UnlockItem>();
    unlock->levelUnlock = level;
    // The lock is checked at each tap, not once at building time, so a button works as soon as its
    // item is unlocked. A tap on a locked one does nothing.
    btn->addListener([unlock, click] {
        if (unlock->unlocked()) click(unlock);
    });
    auto* parts = g->addComponent<ShopButtonParts>();
    parts->name = UiBuilder::label(s, g, "name", label, UiBuilder::center, {0, 92}, {164, 40}, 20, ink, true);
    parts->name->outline = false;
    // A decoration's picture sits one level deeper, inside a frame. Either way exactly one child
    // is added here, so the lock stays child 2 and the price child 3.
    if (decoration) {
        GameObject* frame = UiBuilder::rect(s, g, "frame", UiBuilder::center, {0, 10}, {130, 120});
        UiBuilder::image(s, frame, "icon", picture, UiBuilder::center, {0, 0}, {120, 110});
    } else {
        UiBuilder::image(s, g, "icon", picture, UiBuilder::center, {0, 10}, {130, 120});
    }
    // The shade stops under the name, which stays dark on the light card.
    GameObject* lock = UiBuilder::image(s, g, "lock", "", UiBuilder::center, {0, -22}, {170, 186},
                                        {0.2f, 0.15f, 0.1f, 0.72f})
                           ->gameObject();
    // On the 230-high card the shade runs from 71 down to the lower edge at -115, while the name's
    // box ends at 72. This text is created before the icon to be the first child.
    UiBuilder::text(s, lock, "txt", "", UiBuilder::center, {0, -38}, {160, 60}, 20, white, true);
    UiBuilder::image(s, lock, "icon", "hud.lock", UiBuilder::center, {0, 42}, {60, 60});
    GameObject* price = UiBuilder::rect(s, g, "price", UiBuilder::center, {0, -82}, {170, 50});
    // A gem price of 0 means that none is shown and the coins are centred, with the icon at -30
    // and the number at 18. With gems, both move 42 to the left, to -72 and -24, to make room.
    bool both = gem > 0;
    float cx = both ? -42 : 0;
    // The icon and the number are kept in the parts because the items tab replaces them after the
    // button is made.
    parts->priceIcon =
        UiBuilder::image(s, price, "coinIcon", hub->spCGD[0], UiBuilder::center, {cx - 30, 0}, {30, 30});
    parts->price = UiBuilder::text(s, price, "coin", std::to_string(coint), UiBuilder::center, {cx + 18, 0},
                                   {70, 36}, 22, ink, true);
    parts->price->outline = false;
    if (both) {
        UiBuilder::image(s, price, "gemIcon", hub->spCGD[1], UiBuilder::center, {30, 0}, {28, 28});
        UiBuilder::text(s, price, "gem", std::to_string(gem), UiBuilder::center, {64, 0}, {44, 36}, 22, ink,
                        true)
            ->outline = false;
    }
    if (pet) {
        // Has the same place as the price, so it covers it when shown; it starts hidden.
        GameObject* use =
            UiBuilder::image(s, g, "use", "", UiBuilder::center, {0, -82}, {150, 46}, green)->gameObject();
        UiBuilder::image(s, use, "icon", "btn.tick", UiBuilder::center, {0, 0}, {40, 40});
        use->setActive(false);
    }
    return unlock;
}

// A tab's scroll view with a horizontal row of buttons; returns the content the buttons go in.
GameObject* tabView(Scene& s, GameObject* panel, const std::string& name, ShopController* shop, int buttons,
                    GameObject** tabRoot) {
    // Two objects come out of this function: the content for the buttons is returned, and this
    // outer one goes through tabRoot, so that the caller can switch the whole tab on and off.
    GameObject* tab = UiBuilder::rect(s, panel, name, UiBuilder::center, {0, -40}, {1080, 300});
    GameObject* view = UiBuilder::rect(s, tab, "viewport", UiBuilder::center, {0, 0}, {1060, 290});
    view->addComponent<lark::RectMask>();
    view->addComponent<lark::Image>()->color = {0, 0, 0, 0};
    auto* scroll = view->addComponent<lark::ScrollRect>();
    scroll->vertical = false;
    scroll->viewport = &lark::RectTransform::of(*view);
    // Each button takes 180, its 170 plus a gap of 10. Five need 920 and are widened to the view's
    // 1060, so the content is never narrower than the view; ten need 1820 and scroll.
    float width = std::max(1060.0f, 180.0f * static_cast<float>(buttons) + 20);
    // Anchored to the left edge and moved by half its width, so the row starts with its first
    // button in view however long it is.
    GameObject* content = UiBuilder::rect(s, view, "content", {0, 0.5f}, {width / 2, 0}, {width, 260});
    scroll->content = &lark::RectTransform::of(*content);
    auto* grid = content->addComponent<lark::GridLayout>();
    grid->cellSize = {170, 230};
    grid->spacing = {10, 0};
    grid->paddingLeft = 10;
    grid->paddingTop = 15;
    // A single fixed row makes the buttons run on to the right, the only direction this view
    // scrolls, instead of wrapping.
    grid->constraint = lark::GridLayout::Constraint::FixedRowCount;
    grid->constraintCount = 1;
    // One entry is added per call, and buildShop calls in tab order, so the index in scrolls is
    // the tab number.
    shop->scrolls.push_back(scroll);
    *tabRoot = tab;
    return content;
}

}  // namespace

void BuildingScene::buildShop(GamePlayBuild& b) {
    Scene& s = b.scene;
    GameManagerControll* hub = b.hub;
    const GameContent& c = b.content;
    GameObject* panel = GamePlayScene::dialogFrame(b, 1, "PanelShop", "", {1140, 560});
    GameObject* root = panel->parent();
    UiBuilder::image(s, panel, "icon", "hud.shop", UiBuilder::center, {0, 235}, {70, 70});
    hub->dialog[1].reset();  // opened by the shop button and the pet house, not by index
    auto* shop = root->addComponent<ShopController>();
    hub->shopController = shop;
    shop->spTabOn = "tab.on";
    shop->spTabOff = "tab.off";
    shop->spDiamod = hub->spCGD[2];
    // Copied from the hub, so buildGroups must have run before this.
    shop->tfTrangtri = hub->tfTrangtri;
    shop->tfHangrao = hub->tfHangrao;

    // The position here is the tab number used by listed, contents, sizes, tabScroll and
    // btnTabClick. Roads are tab 5, although they are the third shelf in the table further down,
    // so a new tab has to be fitted into all of these.
    const char* tabNames[] = {"Building", "Pets", "Decoration", "Fences", "Items", ""};
    const int tabs = 6;
    std::vector<std::vector<UnlockItem*>> listed(tabs);
    std::vector<GameObject*> contents(tabs);
    std::vector<int> sizes = {
        static_cast<int>(c.nhaEntries.size()),      static_cast<int>(c.pesEntries.size()),
        static_cast<int>(c.trangtriEntries.size()), static_cast<int>(c.wallEntries.size()),
        static_cast<int>(c.itemsTab.size()),        static_cast<int>(c.roadEntries.size())};
    for (int t = 0; t < tabs; ++t) {
        float x = -450 + 180.0f * static_cast<float>(t);
        lark::Button* tb =
            UiBuilder::button(s, panel, std::string("tab") + std::to_string(t), t == 0 ? "tab.on" : "tab.off",
                              UiBuilder::center, {x, 170}, {170, 60}, [shop, t] { shop->btnTabClick(t); });
        if (*tabNames[t])
            UiBuilder::label(s, tb->gameObject(), "label", tabNames[t], UiBuilder::center, {0, 0}, {170, 60},
                             22, white, true);
        else  // the roads tab shows a road piece
            UiBuilder::image(s, tb->gameObject(), "icon", "road1", UiBuilder::center, {0, 0}, {80, 56});
        shop->spTab.push_back(tb->gameObject()->getComponent<lark::Image>());
        GameObject* tabRoot = nullptr;
        contents[t] =
            tabView(s, panel, std::string("tabScroll") + std::to_string(t), shop, sizes[t], &tabRoot);
        shop->tabScroll.push_back(tabRoot);
    }
    for (const ShopEntry& e : c.nhaEntries) {
        // Prices come from the hub's shelf and the texts from the content entry, joined by
        // e.index; each index must lie within the shelf. The pets and the shelves below follow the
        // same rule.
        const ObjShop& o = hub->objNha[e.index];
        UnlockItem* u =
            shopButton(s, contents[0], e.obj, e.label, e.picture, o.coint, o.gem, e.levelUnlock, false, false,
                       hub, [shop](UnlockItem* self) { shop->btnItemBuildClick(self); });
        // Building taps pass the button itself, so the tag and index set here are what identifies
        // the choice. The other tabs pass an id.
        u->checkBuildingObj = true;
        u->tagobj = e.tag;
        u->idnha = e.index;
        listed[0].push_back(u);
    }
    for (const ShopEntry& e : c.pesEntries) {
        const ObjShop& o = hub->objPes[e.index];
        int id = e.index;
        UnlockItem* u = shopButton(s, contents[1], e.obj, e.label, e.picture, o.coint, o.gem, e.levelUnlock,
                                   false, true, hub, [shop, id](UnlockItem*) { shop->btnItemPestClick(id); });
        u->checkPest = true;
        u->tagobj = "pets";
        u->idnha = id;
        listed[1].push_back(u);
    }
    // Describes the tabs that differ only in list, prices and click method. It is local to this
    // function and unrelated to the pointer-to-member type of the same name that the templates
    // use.
    struct Shelf {
        const std::vector<ShopEntry>* entries;
        const std::vector<ObjShop>* prices;
        int tab;
        bool decoration;
        void (ShopController::*click)(int);
    };
    const Shelf shelves[] = {
        {&c.trangtriEntries, &hub->objTrangtri, 2, true, &ShopController::btnItemTrangtriClick},
        {&c.wallEntries, &hub->objWall, 3, false, &ShopController::btnItemWallClick},
        {&c.roadEntries, &hub->objRoad, 5, false, &ShopController::btnItemRoadClick}};
    for (const Shelf& sh : shelves)
        for (const ShopEntry& e : *sh.entries) {
            const ObjShop& o = (*sh.prices)[e.index];
            // The id and the method are copied out of the loop variables, because the callback
            // outlives both the table and this function.
            int id = e.index;
            auto click = sh.click;
            UnlockItem* u =
                shopButton(s, contents[sh.tab], e.obj, e.label, e.picture, o.coint, 0, e.levelUnlock,
                           sh.decoration, false, hub, [shop, id, click](UnlockItem*) { (shop->*click)(id); });
            u->checkTrangtri = sh.decoration;
            u->tagobj = e.tag;
            u->idnha = id;
            listed[sh.tab].push_back(u);
        }
    // The items tab: child id − 78 of its content is the button of item id.
    for (int id : c.itemsTab) {
        // An id outside the records adds no button. The child rule above therefore holds only
        // while itemsTab runs on from 78 without gaps: item 80 is then child 2.
        const NongSan* rec =
            id >= 0 && id < static_cast<int>(c.DataNongSan.size()) ? &c.DataNongSan[id] : nullptr;
        if (!rec) continue;
        // The coin price of 0 is only a filler, replaced below by the item's own price and the
        // diamond picture.
        UnlockItem* u = shopButton(s, contents[4], "item" + std::to_string(id), rec->nameE, rec->iconMake, 0,
                                   0, rec->levelUnlock, false, false, hub,
                                   [shop, id](UnlockItem*) { shop->btnItemItemsClick(id); });
        u->tagobj = "item";
        u->idnha = id;
        // Items are priced in diamonds.
        auto* parts = u->gameObject()->getComponent<ShopButtonParts>();
        parts->priceIcon->picture = hub->spCGD[2];
        parts->price->setText(std::to_string(rec->kcpt));
        parts->name->setText(Until::checkLanguage() ? rec->nameV : rec->nameE);
    }
    for (int t = 0; t < tabs; ++t) {
        // The items tab gets no sorter, because its buttons are found by their position, which
        // sorting could change.
        if (t != ShopController::tabItems) {
            auto* sorter = contents[t]->addComponent<SortObjBuidding>();
            for (UnlockItem* u : listed[t]) sorter->count.push_back(u);
        }
        // Matches the tab pictures above, where only tab 0 starts as "tab.on".
        shop->tabScroll[t]->setActive(t == 0);
    }

    // The tutorial's hands in the shop: on the feed mill, then on the henhouse; on the picture, clear of the
    // price.
    auto hand = [&](const std::string& button) -> GameObject* {
        // Buttons are named "btn" plus the entry's obj, so the names passed below must match
        // entries of the building tab. If one is missing, the result is null and that hand does
        // not exist.
        GameObject* btn = contents[0]->find("btn" + button);
        if (!btn) return nullptr;
        GameObject* h = UiBuilder::image(s, btn, "handHd", "hud.hand", UiBuilder::center, {45, 5}, {90, 90})
                            ->gameObject();
        // Keeps the hand from catching the tap meant for the button under it.
        h->getComponent<lark::Image>()->raycastTarget = false;
        auto* anim = h->addComponent<lark::Animator>();
        anim->bind("idle", lark::EffectSpec{lark::Effect::Bounce, 0.6f, 0.12f, {}});
        anim->setBool("idle", true);
        h->setActive(false);
        return h;
    };
    shop->posNhamay = hand("maythucan");
    shop->handHd = hand("1.chuongga");

    // The display's shop button and the pet house open the shop; the pet house on the pets tab.
    if (hub->btnShop)
        if (auto* open = hub->btnShop->getComponent<DialogControll>()) open->dialog = root;
    // Looked up by name once, so the pet house must be in the scene before the shop is built;
    // otherwise its tap is not linked to the shop.
    if (GameObject* petHouse = s.find("nhapets"))
        if (auto* tap = petHouse->getComponent<MouseDownScale>()) tap->dialogShop = root;
}

}  // namespace lm
