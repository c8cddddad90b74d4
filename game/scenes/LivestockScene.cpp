/*
 * Supplies the farm scene with its animals' side: templates for the feed popup, the feed bag and
 * the pets, and decorators that turn a bare placed object into a pen or a well. The feed templates
 * come first, because the pen decorator takes its popup template back out of the hub. Decorators
 * are registered by tag and run later, for one object at a time, so they hold copies or shared
 * lists of the content and not the build data itself. placeShell shows the order they count on:
 * name, tag, picture and touch area first, decoration last.
 */
#include "game/scenes/LivestockScene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/building/PlaceableKinds.h"
#include "game/building/SetOder.h"
#include "game/content/GameContent.h"
#include "game/field/DragLuoiliem.h"
#include "game/field/HatgiongForllow.h"
#include "game/field/ToolPopupParts.h"
#include "game/hub/GameManagerControll.h"
#include "game/livestock/ChuongController.h"
#include "game/livestock/MouseDownConvat.h"
#include "game/livestock/MouseDownObjThuhoach.h"
#include "game/livestock/PetsControll.h"
#include "game/scenes/FarmColors.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/UiBuilder.h"
#include "game/scenes/WorldParts.h"
#include "game/surroundings/GiengController.h"
#include "game/ui/PictureParts.h"

namespace lm {

using namespace farmColor;

namespace {

using world::sprite;

using lark::GameObject;
using lark::Scene;
using lark::Vec2;
using lark::Vec3;

// A ready bubble with a picture in it and the touch that collects; the caller points the touch at its owner.
GameObject* readyBubble(Scene& s, GameObject* parent, const std::string& name, const std::string& picture,
                        Vec3 local) {
    // Order 30 for the bubble and 31 for the picture, with the picture 0.01 nearer in z, keep the
    // good in front of its bubble on the shared layer.
    GameObject* root = sprite(s, parent, name, "bubble.ready", local, "move", 30);
    auto* anim = root->addComponent<lark::Animator>();
    anim->bind("idle", lark::EffectSpec{lark::Effect::Pulse, 1.2f, 0.06f, {}});
    anim->setBool("idle", true);
    GameObject* pic = sprite(s, root, "icon", picture, {0, 0.02f, -0.01f}, "move", 31);
    pic->transform().setLocalScale({0.75f, 0.75f, 1});
    // Points at the inner picture and not at the bubble's own renderer, so a change made through
    // PictureParts swaps the good and leaves the bubble as it is.
    root->addComponent<PictureParts>()->picture = pic->getComponent<lark::SpriteRenderer>();
    root->addComponent<lark::CircleCollider2D>(0.32f, true);
    root->addComponent<MouseDownObjThuhoach>();
    return root;
}

// The falling feed over an animal being fed.
lark::Prefab feedingEffect() {
    // The root stays where it is put and only the child icon moves, so whoever spawns the effect
    // can place the root on the animal without disturbing the fall.
    return {"objTuithucan", [](Scene& s) {
                GameObject* root = s.createObject("objTuithucan");
                GameObject* icon = sprite(s, root, "icon", "", {0, 0.9f, -0.3f}, "move", 40);
                icon->transform().setLocalScale({0.7f, 0.7f, 1});
                root->addComponent<PictureParts>()->picture = icon->getComponent<lark::SpriteRenderer>();
                // Drops the icon from 0.9 to 0.1 above the root over a duration of 0.7; x and z
                // keep their starting values, so it falls straight and stays in front.
                lark::Tween::moveLocal(*icon, {0, 0.1f, -0.3f}, 0.7f, lark::Ease::OutQuad);
                return root;
            }};
}

// The feed popup over a pen: the draggable bag button with the feed's icon and its count badge.
lark::Prefab feedPopup() {
    // ToolPopupParts on the root carries the button, the icon and the count, so the code that
    // opens the popup can fill them without searching for children by name.
    return {"objDragTuithucan", [](Scene& s) {
                GameObject* root = UiBuilder::worldCanvas(s, "objDragTuithucan", {150, 150}, 0.007f,
                                                          UiBuilder::toolPopupOrder);
                lark::Image* btn = UiBuilder::image(s, root, "btnTui", "popup.panel", UiBuilder::center,
                                                    {0, 190}, {130, 130}, white, true);
                btn->preserveAspect = false;
                // The drag component is shared with other tools; the thucan flag marks this one as
                // carrying feed.
                auto* drag = btn->gameObject()->addComponent<DragLuoiliem>();
                drag->thucan = true;
                lark::Image* icon =
                    UiBuilder::image(s, btn->gameObject(), "icon", "", UiBuilder::center, {0, 4}, {96, 96});
                // With its pivot in the middle the badge reaches from 18 to 70 across, 5 past the
                // button's edge at 65, so it reads as a tag on the corner.
                lark::Image* badge = UiBuilder::image(s, btn->gameObject(), "count", "", UiBuilder::center,
                                                      {44, -44}, {52, 38}, {0.15f, 0.45f, 0.8f, 1});
                lark::Text* count = UiBuilder::text(s, badge->gameObject(), "txt", "0", UiBuilder::center,
                                                    {0, 0}, {52, 38}, 24, white, true);
                auto* parts = root->addComponent<ToolPopupParts>();
                parts->btn = drag;
                parts->icon = icon;
                parts->count = count;
                return root;
            }};
}

// The dragged feed bag.
lark::Prefab feedBag() {
    // The contact circle and the body sit on the root while the picture hangs 0.1 higher as a
    // child. Touching is therefore judged at the root's point, whatever the scale of the picture.
    return {"tuithucan", [](Scene& s) {
                GameObject* root = s.createObject("tuithucan");
                root->setTag("tuithucan");
                GameObject* pic = sprite(s, root, "picture", "", {0, 0.1f, 0}, "move", 60);
                pic->transform().setLocalScale({1.4f, 1.4f, 1});
                root->addComponent<PictureParts>()->picture = pic->getComponent<lark::SpriteRenderer>();
                root->addComponent<lark::CircleCollider2D>(0.22f, true);
                root->addComponent<lark::Rigidbody2D>();
                root->addComponent<HatgiongForllow>();
                return root;
            }};
}

// Where the animals stand in the yard of a pen of three or four: inside the fence, the back row beside the
// house and the front row with its troughs clear of the front rail.
constexpr float animalSize = 0.6f;
// Spots are offsets from the pen's centre, indexed like the animals. The result has at least
// min(n, 4) entries: four for n of 4 or more, otherwise three, even when n is 0 to 2. decoratePen
// relies on this when it indexes without a check of its own.
std::vector<Vec2> yardSpots(std::size_t n) {
    if (n >= 4) return {{0.05f, 0.3f}, {0.65f, 0.32f}, {-0.7f, -0.25f}, {0.2f, -0.24f}};
    return {{0.55f, 0.3f}, {-0.55f, -0.25f}, {0.35f, -0.24f}};
}

// Joins the two sources a pen is made from: the kind with its animals, and the unlock level, which
// only the shop entry knows. The kind is copied, so the decorator doesn't depend on the content
// object.
struct PenData {
    PenKind kind;
    int levelUnlock = 0;
};

// Links run in three directions and all must be set: the controller lists its animals, each animal
// points to its controller and its bubble, and each bubble points back to its animal. The animals
// are appended in loop order, so for a fresh controller the place in chuong->convat equals
// idConvat.
void decoratePen(GameObject* pen, const PenData& d, const lark::Prefab& effect, const lark::Prefab& popup) {
    Scene& s = pen->scene();
    auto* chuong = pen->addComponent<ChuongController>();
    chuong->idtuita = d.kind.idtuita;
    chuong->levelUnlock = d.levelUnlock;
    chuong->objTuithucan = effect;
    chuong->objDragTuithucan = popup;
    // The shop's card paints an animal in the yard; a placed pen shows only its own animals.
    if (auto* yard = pen->getComponent<lark::SpriteRenderer>(); yard && yard->picture.rfind("pen.", 0) == 0)
        yard->picture += ".yard";
    // The loop below stops at four as well as at the number of animals, because yardSpots has no
    // fifth place; a kind with five animals shows its first four.
    std::vector<Vec2> spots = yardSpots(d.kind.convat.size());
    for (std::size_t i = 0; i < d.kind.convat.size() && i < 4; ++i) {
        const AnimalRecord& a = d.kind.convat[i];
        Vec2 at = spots[i];
        GameObject* animal =
            sprite(s, pen, "convat" + std::to_string(i), a.picture, {at.x, at.y, -0.1f}, "Default", 6);
        animal->setTag("convat");
        // Sets the drawn size outright, so pictures of different dimensions all stand 0.6 by 0.6
        // in the yard.
        animal->getComponent<lark::SpriteRenderer>()->size = Vec2{animalSize, animalSize};
        // Animals look both ways, so a pen does not read as a row of copies.
        if (i % 2 == 1) animal->getComponent<lark::SpriteRenderer>()->flipX = true;
        animal->addComponent<lark::SkeletonAnimation>("stand");
        animal->addComponent<lark::BoxCollider2D>(Vec2{0.62f, 0.5f}, true);
        // Bubble and trough are children of the animal, so they follow it when it moves. The
        // trough's order 7 puts it in front of the animal's 6.
        GameObject* marker = readyBubble(s, animal, "objhothuhoach", a.sanpham, {0, 0.62f, -0.1f});
        GameObject* trough = sprite(s, animal, "spThucan", "trough", {0.3f, -0.3f, -0.02f}, "Default", 7);
        auto* c = animal->addComponent<MouseDownConvat>();
        c->spThucan = trough;
        c->nameV = a.nameV;
        c->nameE = a.nameE;
        c->idConvat = static_cast<int>(i);
        c->timept = a.timept;
        c->kcpt = a.kcpt;
        c->thucan = a.thucan;
        c->idthucan = a.idthucan;
        c->sanpham = a.sanpham;
        c->idSP = a.idSP;
        c->objhothuhoach = marker;
        c->chuongController = chuong;
        // Can only be done now: the bubble was built before the animal's component c existed.
        marker->getComponent<MouseDownObjThuhoach>()->mouseDownConvat = c;
        chuong->convat.push_back(c);
    }
}

// Unlike the animals and pets, whose bubbles are built along with them, the well gets a template
// for its bubble, so none exists until the controller makes one. The bubble hangs 1.25 above its
// root, which lets the root be placed at the well's own position. The icon name is captured by
// value because the template runs after this function has returned.
void decorateWell(GameObject* well, int idSp, int levelUnlock, const std::string& icon) {
    auto* g = well->addComponent<GiengController>();
    g->idSp = idSp;
    g->levelUnlock = levelUnlock;
    g->objChothuhoach = {"objChothuhoach", [icon](Scene& s) {
                             GameObject* root = s.createObject("objChothuhoach");
                             readyBubble(s, root, "bubble", icon, {0, 1.25f, -0.2f});
                             return root;
                         }};
}

// Name and picture come from the shop entry, timing and id from the pet kind. All are copied
// first, as the template is used long after the references passed in may be gone.
lark::Prefab petTemplate(const ShopEntry& e, const PetKind& k) {
    std::string name = e.obj, picture = e.picture;
    PetKind kind = k;
    return {name, [name, picture, kind](Scene& s) {
                GameObject* root = s.createObject(name);
                root->setTag("pets");
                root->addComponent<lark::SpriteRenderer>(picture, "Default", 4);
                root->addComponent<lark::SkeletonAnimation>("stand");
                root->addComponent<SetOder>();
                root->addComponent<lark::BoxCollider2D>(Vec2{1.0f, 1.0f}, true);
                root->addComponent<lark::AudioSource>(5);
                GameObject* marker = readyBubble(s, root, "objChothuhoach", "pill", {0.35f, 0.75f, -0.1f});
                auto* pet = root->addComponent<PetsControll>();
                pet->idconvat = kind.idconvat;
                pet->timept = kind.timept;
                pet->objChothuhoach = marker;
                // Closes the loop between pet and bubble: the pet knows its marker, and a touch on
                // the marker finds the pet.
                marker->getComponent<MouseDownObjThuhoach>()->petsControll = pet;
                return root;
            }};
}

}  // namespace

void LivestockScene::build(GamePlayBuild& b) {
    buildFeedTemplates(b);
    registerPlaceables(b);
    buildPets(b);
}

void LivestockScene::buildFeedTemplates(GamePlayBuild& b) {
    GameManagerControll* hub = b.hub;
    hub->objDragTuithucan = feedPopup();
    hub->objTuithucan = feedBag();
    // The hook is static and looks the hub up at each call instead of capturing b.hub. A call made
    // while no hub exists does nothing, and after a rebuild it reaches the current hub.
    DragLuoiliem::sinhTuithucan = [](int idtui, Vec3 at) {
        if (GameManagerControll* h = GameManagerControll::instance.get())
            h->_sinhtuithucan(idtui, at.x, at.y, at.z);
    };
}

void LivestockScene::registerPlaceables(GamePlayBuild& b) {
    const GameContent& c = b.content;
    // Held by shared pointer so that copies of the decorator use one list. Shop entries tagged as
    // pens but without a matching kind are left out, and such an object stays a plain shell.
    auto pens = std::make_shared<std::vector<PenData>>();
    for (const ShopEntry& e : c.nhaEntries)
        if (e.tag == "chuong")
            if (const PenKind* k = c.pen(e.obj)) pens->push_back({*k, e.levelUnlock});
    lark::Prefab effect = feedingEffect();
    // Copied here, so buildFeedTemplates must have filled it already; a later change in the hub
    // would not reach the pens.
    lark::Prefab popup = b.hub->objDragTuithucan;
    // The tag is shared by all pens, so the object's shop name picks the kind; the first match
    // decorates and ends the search.
    PlaceableKinds::add("chuong", [pens, effect, popup](GameObject* obj, const ObjShop& entry) {
        for (const PenData& d : *pens)
            if (d.kind.obj == entry.obj.name) return decoratePen(obj, d, effect, popup);
    });
    struct WellData {
        std::string obj;
        int idSp = 0, levelUnlock = 0;
        std::string icon;
    };
    auto wells = std::make_shared<std::vector<WellData>>();
    for (const ShopEntry& e : c.nhaEntries)
        if (e.tag == "gieng") {
            // The bounds check lets a well with an idSp outside the goods list register anyway,
            // only without an icon. With 10 goods, 9 is the last index that finds one.
            std::string icon = e.idSp >= 0 && e.idSp < static_cast<int>(c.DataNongSan.size())
                                   ? c.DataNongSan[e.idSp].iconMake
                                   : "";
            wells->push_back({e.obj, e.idSp, e.levelUnlock, icon});
        }
    PlaceableKinds::add("gieng", [wells](GameObject* obj, const ObjShop& entry) {
        for (const WellData& w : *wells)
            if (w.obj == entry.obj.name) return decorateWell(obj, w.idSp, w.levelUnlock, w.icon);
    });
}

void LivestockScene::buildPets(GamePlayBuild& b) {
    GameManagerControll* hub = b.hub;
    const GameContent& c = b.content;
    GameObject* spot = b.scene.createObject("objPosPes");
    spot->transform().setPosition({c.layout.objPosPes.x, c.layout.objPosPes.y, 0});
    hub->objPosPes = spot;
    // The three lists are matched by position, and the loop ends at the shortest. With four hub
    // entries but three shop entries and three kinds, the fourth hub entry keeps the obj it had.
    for (std::size_t i = 0; i < hub->objPes.size() && i < c.pesEntries.size() && i < c.pets.size(); ++i)
        hub->objPes[i].obj = petTemplate(c.pesEntries[i], c.pets[i]);
}

lark::GameObject* LivestockScene::placeShell(Scene& scene, const std::string& tag, const ObjShop& entry,
                                             const std::string& picture, Vec2 size, Vec2 pos) {
    GameObject* obj = scene.createObject(entry.obj.name);
    obj->setTag(tag);
    obj->transform().setPosition({pos.x, pos.y, 0});
    obj->addComponent<lark::SpriteRenderer>(picture, "Default", 1)->size = size;
    obj->addComponent<lark::BoxCollider2D>(size, true);
    // Must come after the renderer is added: decoratePen looks for it to switch the pen's picture
    // to the yard version.
    PlaceableKinds::decorate(tag, obj, entry);
    return obj;
}

}  // namespace lm
