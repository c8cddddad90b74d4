/*
 * Assembles the farm scene by running the area builders one after another over a shared
 * GamePlayBuild. The services come first and create the hub, into which the other builders put the
 * objects they make. Camera, dialogs and display follow in an order set by what each one reads
 * from its predecessors, and the other areas are added after them. It also holds the builders for
 * the backdrop, the fixed buildings and the developer aids, and a minimal scene that shows a
 * content error.
 */
#include "game/scenes/GamePlayScene.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/building/MouseDownScale.h"
#include "game/building/SetOder.h"
#include "game/content/GameContent.h"
#include "game/core/BgrScaler.h"
#include "game/core/MoveBgr.h"
#include "game/core/TouchCamera.h"
#include "game/hub/GameManagerControll.h"
#include "game/save/PlayerPrefsController.h"
#include "game/scenes/AdsScene.h"
#include "game/scenes/BackupsScene.h"
#include "game/scenes/BuildingScene.h"
#include "game/scenes/FieldScene.h"
#include "game/scenes/LivestockScene.h"
#include "game/scenes/ProductionScene.h"
#include "game/scenes/ProgressionScene.h"
#include "game/scenes/SurroundingsScene.h"
#include "game/scenes/TradeScene.h"
#include "game/scenes/TutorialScene.h"
#include "game/scenes/UiBuilder.h"
#include "game/scenes/WorldParts.h"
#include "game/ui/LanguageControll.h"
#include "game/ui/MouseDownObjOpenDialog.h"
#include "game/ui/SoundController.h"

namespace lm {

namespace {

// Creates the object at the root of the scene, so pos is a world position. Callers that need a
// certain size set it on the renderer afterwards.
lark::GameObject* sprite(lark::Scene& scene, const std::string& name, const std::string& picture,
                         lark::Vec3 pos, const std::string& layer = "Default", int order = 0) {
    lark::GameObject* obj = scene.createObject(name);
    obj->transform().setPosition(pos);
    obj->addComponent<lark::SpriteRenderer>(picture, layer, order);
    return obj;
}

}  // namespace

// The order matters: the backdrop reads the camera, the display reads the dialog table, and nearly
// all of the steps use the hub. The build struct lives only for this call, so callbacks must
// capture the hub or a component and not b. It refers to the content without copying it.
void GamePlayScene::build(lark::Scene& scene, const GameContent& content, const GameOptions& options) {
    GamePlayBuild b{scene, content, options};
    buildServices(b);
    buildCamera(b);
    buildBackdrop(b);
    buildWarehouse(b);
    buildFixedBuildings(b);
    buildDialogs(b);
    buildDisplay(b);
    buildTemplates(b);
    FieldScene::build(b);
    BuildingScene::build(b);
    ProductionScene::build(b);
    LivestockScene::build(b);
    SurroundingsScene::build(b);
    ProgressionScene::build(b);
    TutorialScene::build(b);
    TradeScene::build(b);
    AdsScene::build(b);
    BackupsScene::build(b);
    buildDevObjects(b);
}

void GamePlayScene::buildServices(GamePlayBuild& b) {
    // The facade comes first: its start-up wipe must run before anything else reads the store.
    b.prefs = b.scene.createObject("PlayerPrefsController")->addComponent<PlayerPrefsController>();
    SoundController::ensure(b.scene);

    lark::GameObject* gm = b.scene.createObject("GameManager");
    GameManagerControll* hub = gm->addComponent<GameManagerControll>();
    b.hub = hub;
    const GameContent& c = b.content;
    hub->dataNongSan.data = c.DataNongSan;
    hub->dataLevel.data = c.DataLevel;
    hub->idStarTA = c.ids.idStarTA;
    hub->idEndTA = c.ids.idEndTA;
    hub->idBinhtuoinuoc = c.ids.idBinhtuoinuoc;
    hub->idCua = c.ids.idCua;
    hub->idThuocno = c.ids.idThuocno;
    hub->idXeng = c.ids.idXeng;
    hub->idKeo = c.ids.idKeo;
    hub->idSpeedTime = c.ids.idSpeedTime;
    hub->objNha = c.objNha;
    hub->objPes = c.objPes;
    hub->objTrangtri = c.objTrangtri;
    hub->objWall = c.objWall;
    hub->objRoad = c.objRoad;
    // Copies as many pictures as both lists hold. If the content names only two, index 2 keeps its
    // former value; surplus names are ignored.
    for (std::size_t i = 0; i < hub->spCGD.size() && i < c.layout.spCGD.size(); ++i)
        hub->spCGD[i] = c.layout.spCGD[i];
    // Makes room for all indexes up front, since dialogFrame writes its entry by index and does
    // not grow the table.
    hub->dialog.resize(dialogCount);
    // A static pointer into the content, so the content has to outlive every use of the labels.
    // The results held by sharedContent last for the whole program.
    LanguageControll::table = &c.labels;
}

// Runs before buildBackdrop, which needs the camera's position and hands the camera to its moving
// layers.
void GamePlayScene::buildCamera(GamePlayBuild& b) {
    lark::GameObject* cam = b.scene.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({-3, 1.5f, -40});
    cam->addComponent<lark::Camera>()->orthographicSize = 5;
    auto* touch = cam->addComponent<TouchCamera>();
    // The starting size of 5 lies between these two zoom limits.
    touch->minSize = 2.5f;
    touch->maxSize = 7;
    touch->setBounds(boundsX, boundsY, boundsWidth, boundsHeight);
    // Panning and zooming wait for the end of the tutorial.
    touch->setEnabled(false);
    b.camera = cam;
    b.hub->mainCam = cam;
}

// Stacks the layers by sorting order: the far picture at -400, the map at -300 and the hills at
// -250, with the clouds on the separate "move" layer. Each moving layer has its own parallax
// factor.
void GamePlayScene::buildBackdrop(GamePlayBuild& b) {
    lark::Vec3 camAt = b.camera->transform().position();
    lark::GameObject* bgr = sprite(b.scene, "bgr", "bg.farm", {camAt.x, camAt.y, 20}, "Default", -400);
    bgr->addComponent<BgrScaler>();
    auto* far = bgr->addComponent<MoveBgr>();
    far->cam = b.camera;
    far->parallaxEff = 0.5f;

    // The map uses the far background's picture but has no MoveBgr, so it stays fixed under the
    // farm. It is centred on the camera bounds, at -21 + 41 / 2 = -0.5 and -15 + 28.5 / 2 = -0.75,
    // and sized to cover them exactly. A change to the bounds carries over to it.
    lark::GameObject* map =
        sprite(b.scene, "map", "bg.farm", {boundsX + boundsWidth / 2, boundsY + boundsHeight / 2, 10},
               "Default", -300);
    map->getComponent<lark::SpriteRenderer>()->size = lark::Vec2{boundsWidth, boundsHeight};

    // The hills sit 1.5 below the top of the bounds: -15 + 28.5 - 1.5 = 12.
    lark::GameObject* hills =
        sprite(b.scene, "bgrHills", "bg.hills", {0, boundsY + boundsHeight - 1.5f, 9}, "Default", -250);
    auto* hillsMove = hills->addComponent<MoveBgr>();
    hillsMove->cam = b.camera;
    hillsMove->parallaxEff = 0.2f;

    const lark::Vec3 clouds[] = {{-9, 7, -1}, {1, 8.5f, -1}, {9, 6.5f, -1}};
    int n = 0;
    for (lark::Vec3 at : clouds) {
        lark::GameObject* cloud =
            sprite(b.scene, "bgrCloud" + std::to_string(n++), "bg.clouds", at, "move", 90);
        cloud->getComponent<lark::SpriteRenderer>()->color = {1, 1, 1, 0.85f};
        auto* move = cloud->addComponent<MoveBgr>();
        move->cam = b.camera;
        move->parallaxEff = 0.15f;
    }
}

// The warehouse is built apart from the other fixed buildings because the hub needs its animator.
// It is found by its name in the layout; if the layout has none, nothing is built and animNhakho
// is not set here.
void GamePlayScene::buildWarehouse(GamePlayBuild& b) {
    const FixedBuilding* kho = b.content.layout.fixedBuilding("nhakho");
    if (!kho) return;
    lark::GameObject* obj = sprite(b.scene, kho->name, kho->picture, {kho->pos.x, kho->pos.y, 0});
    obj->setTag(kho->tag);
    obj->getComponent<lark::SpriteRenderer>()->size = kho->size;
    obj->addComponent<lark::BoxCollider2D>(kho->size);
    obj->addComponent<SetOder>()->carryOtherParts = true;
    auto* anim = obj->addComponent<lark::Animator>();
    // Only binds the bounce to "addsp"; it runs when that name is played through the hub's
    // animNhakho.
    anim->bind("addsp", lark::EffectSpec{lark::Effect::Bounce, 0.35f, 0.12f, {}});
    b.hub->animNhakho = anim;
}

void GamePlayScene::buildFixedBuildings(GamePlayBuild& b) {
    for (const FixedBuilding& f : b.content.layout.fixedBuildings) {
        // Already built by buildWarehouse; without this test it would stand in the scene twice.
        if (f.name == "nhakho") continue;
        lark::GameObject* obj = sprite(b.scene, f.name, f.picture, {f.pos.x, f.pos.y, 0});
        obj->setTag(f.tag);
        obj->getComponent<lark::SpriteRenderer>()->size = f.size;
        // Child 0 is the shadow, under the building; what others add later keeps above it.
        lark::GameObject* shadow =
            world::sprite(b.scene, obj, "shadow", "place.shadow", {0, -f.size.y * 0.42f, 0});
        // The shadow scales with the building. For one of 2 by 2 it is 1.8 wide and 0.6 high and
        // lies 0.84 below the centre, so it reaches 0.14 past the lower edge.
        shadow->getComponent<lark::SpriteRenderer>()->size = lark::Vec2{f.size.x * 0.9f, f.size.y * 0.3f};
        obj->addComponent<lark::BoxCollider2D>(f.size);
        obj->addComponent<SetOder>()->carryOtherParts = true;
        // These behaviours hang on the layout's names, so renaming a building there drops its
        // behaviour without an error.
        if (f.name == "bangorder") obj->addComponent<MouseDownObjOpenDialog>()->idDialog = 2;
        if (f.name == "nhapets") obj->addComponent<MouseDownScale>();
    }
}

// Does nothing in a normal start. With dev set, the level-up object is added in any case, the skip
// button only while the stored "huongdan" is 0. That value is read once, as the scene is built, so
// buildServices must have set up the store before.
void GamePlayScene::buildDevObjects(GamePlayBuild& b) {
    if (!b.options.dev) return;
    lark::GameObject* up = sprite(b.scene, "mouseDown levelup", "hud.levelup", {2.4f, 3.2f, 0});
    up->getComponent<lark::SpriteRenderer>()->size = lark::Vec2{1, 1};
    up->addComponent<lark::BoxCollider2D>(lark::Vec2{1, 1});
    up->addComponent<MouseDownScale>();

    // Skipping the tutorial only makes sense while it runs; the farm it starts has no button.
    if (PlayerPrefsController::store().getInt("huongdan") != 0) return;
    // Taken out of b so that the callback holds the hub's pointer; b no longer exists when the
    // button is pressed.
    GameManagerControll* hub = b.hub;
    // Above everything, the mentor included: a developer aid must stay reachable.
    lark::GameObject* devCanvas = UiBuilder::screenCanvas(b.scene, "CanvasDev", "UI", UiBuilder::devOrder);
    lark::Button* fresh =
        UiBuilder::button(b.scene, devCanvas, "devFreshStart", "", UiBuilder::topLeft, {110, -130}, {200, 44},
                          [hub] { hub->devFreshStartPastTutorial(); }, {0.6f, 0.2f, 0.6f, 0.9f});
    UiBuilder::text(b.scene, fresh->gameObject(), "label", "DEV: skip tutorial", UiBuilder::center, {0, 0},
                    {200, 44}, 18);
}

// Stands in for the whole farm when the content failed to load, so it uses neither content nor hub
// and brings its own camera and canvas.
void GamePlayScene::buildContentError(lark::Scene& scene, const std::string& message) {
    lark::GameObject* cam = scene.createObject("Main Camera");
    cam->transform().setPosition({0, 0, -40});
    cam->addComponent<lark::Camera>();
    lark::GameObject* canvas = UiBuilder::screenCanvas(scene, "CanvasError", "UI", 0);
    UiBuilder::text(scene, canvas, "message", "The farm cannot start: " + message, UiBuilder::center, {0, 0},
                    {1100, 400}, 26);
}

}  // namespace lm
