/*
 * Builds the land around the farm: the locked map areas with their debris and level badges, the
 * dialog for buying an area, the debris tool popup with its purchase dialog, and the balloon.
 * Things needed repeatedly, such as the popup, the tool animations and the balloon, are stored as
 * prefabs whose functions create the objects on demand. The hub holds the popup and the balloon,
 * while LockmapControll holds the areas and tool animations. The areas have to be built before the
 * buy dialog, because that dialog looks up the LockmapControll they create and binds its buttons
 * and price texts to it.
 */
#include "game/scenes/SurroundingsScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/building/SetOder.h"
#include "game/content/GameContent.h"
#include "game/core/Until.h"
#include "game/field/DragLuoiliem.h"
#include "game/field/FieldTutorial.h"
#include "game/field/ToolPopupParts.h"
#include "game/hub/GameManagerControll.h"
#include "game/scenes/FarmColors.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/UiBuilder.h"
#include "game/scenes/WorldParts.h"
#include "game/surroundings/LockmapControll.h"
#include "game/surroundings/MouseDownLockmap.h"
#include "game/surroundings/MouseDownRac.h"
#include "game/surroundings/QuaKhiCau.h"
#include "game/ui/MouseDownCloseDialog.h"

namespace lm {

using namespace farmColor;

namespace {

using world::box;

using lark::GameObject;
using lark::Scene;
using lark::Vec2;
using lark::Vec3;

// The picture, its offset and the shake live on a child, so the root can be placed at a target
// without disturbing them. Both strings are captured by value because the reference parameters may
// name temporaries that end with the call.
lark::Prefab toolAnimation(const std::string& name, const std::string& picture) {
    return {name, [name, picture](Scene& s) {
                GameObject* root = s.createObject(name);
                GameObject* pic = s.createObject("anim", root);
                pic->transform().setLocalPosition({0.25f, 0.45f, -0.3f});
                pic->addComponent<lark::SpriteRenderer>(picture, "move", 45);
                auto* anim = pic->addComponent<lark::Animator>();
                anim->bind("play", lark::EffectSpec{lark::Effect::Shake, 0.3f, 0.1f, {}});
                anim->setBool("play", true);
                return root;
            }};
}

// The tool popup over a debris piece: the draggable tool with its icon and the count in stock.
lark::Prefab toolPopup() {
    return {"cvPhamap", [](Scene& s) {
                GameObject* root =
                    UiBuilder::worldCanvas(s, "cvPhamap", {150, 150}, 0.007f, UiBuilder::toolPopupOrder);
                lark::Image* btn = UiBuilder::image(s, root, "btnTool", "popup.panel", UiBuilder::center,
                                                    {0, 110}, {130, 130}, white, true);
                // Lets the panel picture stretch to the full 130 by 130 square whatever its own
                // proportions.
                btn->preserveAspect = false;
                auto* drag = btn->gameObject()->addComponent<DragLuoiliem>();
                drag->vatpham = true;
                // Collects the parts on the root, so code that instantiates the popup can reach
                // them without walking the children. The icon has no picture and the count reads 0
                // until someone fills them in.
                auto* parts = root->addComponent<ToolPopupParts>();
                parts->btn = drag;
                parts->icon =
                    UiBuilder::image(s, btn->gameObject(), "icon", "", UiBuilder::center, {0, 6}, {92, 92});
                parts->count = UiBuilder::text(s, btn->gameObject(), "count", "0", UiBuilder::center,
                                               {40, -44}, {60, 38}, 26, white, true);
                return root;
            }};
}

lark::Prefab balloon(const BalloonRoute& route) {
    // The prefab function runs long after this call, so it captures its own copy of the route, not
    // the reference into the content.
    BalloonRoute r = route;
    return {"objKhicau", [r](Scene& s) {
                GameObject* root = s.createObject("objKhicau");
                root->setTag("khicau");
                root->transform().setLocalScale({1.2f, 1.2f, 1});
                root->addComponent<lark::SpriteRenderer>(r.picture, "move", 85);
                auto* anim = root->addComponent<lark::Animator>();
                anim->bind("idle", lark::EffectSpec{lark::Effect::Pulse, 2.0f, 0.04f, {}});
                anim->setBool("idle", true);
                // Two separate touch circles. Before the root's 1.2 scale, the upper one covers y
                // from -0.2 to 0.7 and the lower one from -0.85 to -0.35, so they never overlap.
                auto* top = root->addComponent<lark::CircleCollider2D>(0.45f, true);
                top->offset = {0, 0.25f};
                auto* gift = root->addComponent<lark::CircleCollider2D>(0.25f, true);
                gift->offset = {0, -0.6f};
                auto* k = root->addComponent<QuaKhiCau>();
                k->speed = r.speed;
                // Order matters: index 0 is the upper circle and index 1 the lower one.
                k->boxClick = {top, gift};
                k->iconCoin = r.iconCoin;
                k->iconDiamod = r.iconDiamod;
                return root;
            }};
}

}  // namespace

void SurroundingsScene::build(GamePlayBuild& b) {
    buildDebrisTools(b);
    buildMapAreas(b);
    buildBuyDialog(b);
    buildBalloon(b);
}

// Makes one object per area under a common manager. Each area holds its debris as its first
// children and the badge after them, so child i is debris entry i of the content.
void SurroundingsScene::buildMapAreas(GamePlayBuild& b) {
    Scene& s = b.scene;
    GameObject* managerObj = s.createObject("LockmapControll");
    auto* manager = managerObj->addComponent<LockmapControll>();
    // The position in this list identifies the tool: 0 dig, 1 fuse, 2 saw, 3 snip. Code that picks
    // by index depends on this order.
    manager->animvatpham = {toolAnimation("animXeng", "fx.dig"), toolAnimation("animThuocno", "fx.fuse"),
                            toolAnimation("animCua", "fx.saw"), toolAnimation("animKeo", "fx.snip")};
    for (const MapArea& m : b.content.layout.mapAreas) {
        GameObject* area = s.createObject("lockmap" + std::to_string(m.idmap), managerObj);
        area->setTag("lockmap");
        area->transform().setPosition({m.center.x, m.center.y, 0});
        // The cover is in front of everything that stands inside it: ordered from the area's lower edge.
        int cover = SetOder::orderOf(m.center.y - m.size.y / 2);
        // Drawing orders are stacked on the cover value: the shade at +10, the badge at +11, the
        // lock and level text at +12, so each is drawn over the one before. An area centred at y 3
        // with height 4 takes its cover value from y 1.
        auto* shade = area->addComponent<lark::SpriteRenderer>(m.picture, "Default", cover + 10);
        shade->size = m.size;
        std::vector<Vec2> poly;
        // Polygon points are fractions of the area's size measured from its centre. In an area of
        // 6 by 4, the point (0.5, -0.5) becomes (3, -2).
        for (Vec2 p : m.polygon) poly.push_back({p.x * m.size.x, p.y * m.size.y});
        auto* touch = area->addComponent<lark::PolygonCollider2D>(poly, true);
        auto* lm = area->addComponent<MouseDownLockmap>();
        lm->idmap = m.idmap;
        lm->level = m.level;
        lm->coin = m.coin;
        lm->boxClick = touch;
        lm->khoa = shade;
        for (const DebrisPiece& d : m.debris) {
            GameObject* rac = s.createObject(d.name, area);
            rac->setTag("rac");
            // Debris positions are world coordinates even though the piece is a child of the area,
            // so setPosition is used, not setLocalPosition.
            rac->transform().setPosition({d.pos.x, d.pos.y, -0.05f});
            rac->addComponent<lark::SpriteRenderer>(d.picture, "Default", 4);
            rac->addComponent<SetOder>();
            // The content's name for the piece decides whether it is a tree. A tree gets a larger
            // touch box, a slightly stronger idle pulse, and a "caydo" shake that is bound but not
            // started here.
            bool tree = MouseDownRac::checkMapIdvpName(2, d.name);
            Vec2 size = tree ? Vec2{1.2f, 1.5f} : Vec2{1.0f, 0.8f};
            rac->addComponent<lark::PolygonCollider2D>(box(size), true);
            auto* anim = rac->addComponent<lark::Animator>();
            if (tree) {
                anim->bind("idle", lark::EffectSpec{lark::Effect::Pulse, 2.4f, 0.03f, {}});
                anim->setBool("idle", true);
                anim->bind("caydo", lark::EffectSpec{lark::Effect::Shake, 1.0f, 0.12f, {}});
            } else {
                anim->bind("idle", lark::EffectSpec{lark::Effect::Pulse, 3.0f, 0.02f, {}});
                anim->setBool("idle", true);
            }
            // Added last, so the renderer, collider and animator are already on the piece.
            rac->addComponent<MouseDownRac>();
        }
        // The lock with the level, after the debris so their indexes stay those of the content, and inside
        // what the camera can reach.
        float bx = std::clamp(m.center.x, GamePlayScene::boundsX + 1.5f,
                              GamePlayScene::boundsX + GamePlayScene::boundsWidth - 1.5f);
        float by = std::clamp(m.center.y, GamePlayScene::boundsY + 1.2f,
                              GamePlayScene::boundsY + GamePlayScene::boundsHeight - 1.2f);
        GameObject* badge = s.createObject("badge", area);
        badge->transform().setPosition({bx, by, -0.2f});
        badge->addComponent<lark::SpriteRenderer>("popup.panel", "Default", cover + 11)->size =
            Vec2{1.5f, 0.7f};
        GameObject* lock = s.createObject("lock", badge);
        lock->transform().setLocalPosition({-0.42f, 0, -0.01f});
        lock->addComponent<lark::SpriteRenderer>("hud.lock", "Default", cover + 12);
        GameObject* canvas = s.createObject("canvas", badge);
        canvas->addComponent<lark::Canvas>(lark::Canvas::RenderMode::WorldSpace, "Default", cover + 12);
        lark::RectTransform::of(*canvas).sizeDelta = {100, 60};
        // At this scale the 100 by 60 canvas measures 1 by 0.6 world units. Shifted right by 0.22
        // it spans x from -0.28 to 0.72, inside the badge's half width of 0.75, leaving the left
        // side to the lock.
        canvas->transform().setLocalScale({0.01f, 0.01f, 1});
        canvas->transform().setLocalPosition({0.22f, 0, -0.01f});
        UiBuilder::text(s, canvas, "level", Until::text("Cấp ", "Lv ") + std::to_string(m.level),
                        UiBuilder::center, {0, 0}, {100, 60}, 30, ink, true)
            ->outline = false;
        lm->badge = badge;
        // Entries follow the content's order, while idmap comes from the data, so an index here
        // equals an idmap only if the content numbers its areas that way.
        manager->arrLockmap.push_back(area);
    }
}

// Leaves no dialog behind when there is no LockmapControll. It makes its own backdrop instead of
// using dialogFrame, and the manager reaches it through dialogBuy, not through an index in the
// hub's array.
void SurroundingsScene::buildBuyDialog(GamePlayBuild& b) {
    Scene& s = b.scene;
    LockmapControll* manager = s.findObjectOfType<LockmapControll>(true);
    if (!manager) return;
    GameObject* root = UiBuilder::stretch(s, b.dialogs, "DialogBuyMap");
    root->addComponent<lark::Image>()->color = {0, 0, 0, 0.55f};
    // The close handler sits on the full-screen backdrop; the panel is a child drawn over it.
    root->addComponent<MouseDownCloseDialog>();
    GameObject* panel =
        UiBuilder::image(s, root, "panel", "", UiBuilder::center, {0, 0}, {560, 380}, paper, true)
            ->gameObject();
    UiBuilder::label(s, panel, "title", "Expand cultivated land with:", UiBuilder::center, {0, 95}, {480, 60},
                     30, ink, true);
    // This callback and the one for Yes hold a plain pointer, so the manager must live as long as
    // the dialog.
    UiBuilder::button(
        s, panel, "btnClose", "hud.close", UiBuilder::topRight, {-32, -32}, {56, 56},
        [manager] { manager->btnNoBuyClick(); }, red);
    const char* icons[] = {"hud.coin", "hud.gem"};
    // One index picks the name, side, icon and text pointer together: 0 is coins on the left, 1 is
    // gems on the right. The boxes are 170 wide and centred 200 apart, leaving 30 between them.
    // Both texts read 0 until the manager writes a price.
    for (int i = 0; i < 2; ++i) {
        GameObject* price =
            UiBuilder::image(s, panel, i == 0 ? "coin" : "gem", "", UiBuilder::center,
                             {i == 0 ? -100.0f : 100.0f, -10}, {170, 64}, {0.8f, 0.62f, 0.42f, 1})
                ->gameObject();
        lark::Text* t =
            UiBuilder::text(s, price, "txt", "0", UiBuilder::center, {22, 0}, {110, 56}, 32, white, true);
        UiBuilder::image(s, price, "icon", icons[i], UiBuilder::center, {-52, 0}, {48, 48});
        (i == 0 ? manager->txtCoin : manager->txtGem) = t;
    }
    lark::Button* yes = UiBuilder::button(
        s, panel, "btnYes", "", UiBuilder::center, {0, -115}, {220, 70},
        [manager] { manager->btnYesBuyClick(); }, green);
    UiBuilder::label(s, yes->gameObject(), "label", "Yes", UiBuilder::center, {0, 0}, {220, 70}, 30, white,
                     true);
    // Hidden only after all its children exist, so the game starts with the dialog closed.
    root->setActive(false);
    manager->dialogBuy = root;
}

void SurroundingsScene::buildDebrisTools(GamePlayBuild& b) {
    Scene& s = b.scene;
    GameManagerControll* hub = b.hub;
    hub->cvPhamap = toolPopup();
    // The dialog below uses index 15, so the array needs at least 16 entries. It is only ever
    // grown here, which keeps dialogs already stored in a longer array.
    if (static_cast<int>(hub->dialog.size()) < 16) hub->dialog.resize(16);
    GameObject* panel = GamePlayScene::dialogFrame(b, 15, "DialogBuyVatpham", "Items", {600, 380});
    GameObject* root = panel->parent();
    UiBuilder::label(s, panel, "question", "Use diamonds to buy items?", UiBuilder::center, {0, 50},
                     {540, 90}, 26, ink);
    UiBuilder::image(s, panel, "icon", "hud.diamond", UiBuilder::center, {0, -35}, {64, 64});
    // The handler is given the dialog's root, which is the panel's parent, so it can act on the
    // whole dialog and not just the panel.
    lark::Button* yes = UiBuilder::button(
        s, panel, "btnYes", "", UiBuilder::center, {0, -125}, {220, 70},
        [hub, root] { hub->btnYesDialogVatpham(root); }, green);
    UiBuilder::label(s, yes->gameObject(), "label", "Yes", UiBuilder::center, {0, 0}, {220, 70}, 30, white,
                     true);
}

void SurroundingsScene::buildBalloon(GamePlayBuild& b) {
    GameManagerControll* hub = b.hub;
    const BalloonRoute& r = b.content.balloon;
    hub->objKhicau = balloon(r);
    // The path is replaced, not extended, so building again does not repeat its points. Each 2D
    // point gets z -1.
    hub->tfKhicau.clear();
    for (Vec2 p : r.tfKhicau) hub->tfKhicau.push_back({p.x, p.y, -1});
    // A delay of zero or less in the content leaves the hub's own value in place.
    if (r.timeDelayKhicau > 0) hub->timeDelayKhicau = r.timeDelayKhicau;
    // Opening the first plot in the tutorial sends out the first balloon.
    FieldTutorial::sinhKhicau = [] {
        // The hub is looked up when the hook runs, not captured, because the static hook can
        // outlast this scene. With no hub it does nothing.
        if (GameManagerControll* h = GameManagerControll::instance.get()) h->sinhKhicau();
    };
}

}  // namespace lm
