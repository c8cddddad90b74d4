// A stand-in for the game's scenes: shows the drawing at work until the real scenes are registered.
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameScenes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/TouchCamera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/Time.h"
#include "engine/time/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace lark;

namespace {

// Names already in the shared library are skipped, so building the scene a second time neither
// parses nor replaces a picture. Malformed text in a definition makes the parse throw.
void addDemoPictures() {
    PictureLibrary& lib = PictureLibrary::shared();
    auto add = [&](const char* name, const char* def) {
        if (!lib.has(name)) lib.add(name, nlohmann::json::parse(def));
    };
    add("demo_field",
        R"({"shape":"roundrect","size":[3.2,2.0],"fill":"#8B5A2B","outline":"#5C3A1A","outlineWidth":0.06,"radius":0.25})");
    add("demo_wheat", R"({"emoji":"🌾","size":[0.8,0.8]})");
    add("demo_corn", R"({"emoji":"🌽","size":[0.8,0.8]})");
    add("demo_chicken", R"({"emoji":"🐔","size":[1.0,1.0]})");
    add("demo_cow", R"({"emoji":"🐄","size":[1.4,1.4]})");
    add("demo_tree", R"({"emoji":"🌳","size":[1.6,1.6]})");
    add("demo_sun",
        R"({"shape":"ellipse","size":[1.2,1.2],"fill":"#FFD54F","outline":"#F9A825","outlineWidth":0.06})");
    // The parts meet by their offsets from the centre: the wall spans y -1.0 to 0.2 and the roof
    // 0.1 to 1.0, so they overlap by 0.1. The pale front piece starts at -1.0, level with the
    // wall's foot.
    add("demo_barn", R"({"size":[2.2,2.0],"layers":[
        {"picture":{"shape":"rect","size":[1.8,1.2],"fill":"#C62828","outline":"#7F0000","outlineWidth":0.05},"offset":[0,-0.4]},
        {"picture":{"shape":"polygon","size":[2.2,0.9],"fill":"#6D4C41","points":[[-0.5,-0.5],[0.5,-0.5],[0,0.5]]},"offset":[0,0.55]},
        {"picture":{"shape":"roundrect","size":[0.5,0.7],"fill":"#FFF3E0","radius":0.08},"offset":[0,-0.65]}]})");
}

// Bounces when pressed, so a click on the world can be seen.
class DemoBounce : public Behaviour {
public:
    int presses = 0;
    void onMouseDown() override {
        ++presses;
        GameObject& g = *gameObject();
        // The second tween starts when the first ends, by which time the object may be gone, hence
        // the handle and its test. Both targets are fixed scales, so an object with a scale of its
        // own would end at 1.
        Tween::scale(g, {1.3f, 1.3f, 1}, 0.12f).onComplete([h = Handle<GameObject>(&g)] {
            if (h) Tween::scale(*h, {1, 1, 1}, 0.2f, Ease::OutBack);
        });
    }
    void describe(nlohmann::json& out) const override { out["presses"] = presses; }
};

// Fills its bar up over four seconds, again and again.
class DemoBar : public Behaviour {
public:
    Handle<Image> fill;
    void update() override {
        // The remainder restarts at each multiple of four: at 9 seconds it is 1, which fills a
        // quarter of the bar.
        if (fill) fill->setFillAmount(static_cast<float>(std::fmod(Time::time(), 4.0) / 4.0));
    }
};

// Counts the button's clicks on its label and in the store.
class DemoCounter : public Behaviour {
public:
    Handle<Text> label;
    int clicks = 0;
    // Replaces the button's first text with the saved count. Without a store the count begins at
    // 0.
    void start() override {
        if (KeyValueStore* s = Engine::instance()->store()) clicks = s->getInt("demo_clicks", 0);
        show();
    }
    // The count in memory goes up even without a store; the label is then still right, but nothing
    // is saved.
    void clicked() {
        ++clicks;
        if (KeyValueStore* s = Engine::instance()->store()) s->setInt("demo_clicks", clicks);
        show();
    }
    void show() {
        if (label) label->setText("Đã bấm: " + std::to_string(clicks) + " lần");
    }
    void describe(nlohmann::json& out) const override { out["clicks"] = clicks; }
};

// The z in `at` places the sprite in depth, while `order` ranks it within the "Default" layer.
GameObject* sprite(Scene& s, const char* name, const char* picture, Vec3 at, int order = 0) {
    GameObject* g = s.createObject(name);
    g->transform().setPosition(at);
    g->addComponent<SpriteRenderer>(picture, "Default", order);
    return g;
}

// Both anchors and the pivot share one point, so `size` is the real size and `position` is the
// offset from that point of the parent. Anchor {1, 1} with position {-24, -88} puts the top right
// corner 24 left of and 88 below the parent's.
RectTransform& place(GameObject& g, Vec2 anchor, Vec2 position, Vec2 size) {
    RectTransform& rt = RectTransform::of(g);
    rt.setAnchors(anchor, anchor);
    rt.pivot = anchor;
    rt.sizeDelta = size;
    rt.setAnchoredPosition(position);
    return rt;
}

Text* label(Scene& s, GameObject* parent, const char* name, const std::string& text, int size, Vec2 anchor,
            Vec2 position, Vec2 box) {
    GameObject* g = s.createObject(name, parent);
    place(*g, anchor, position, box);
    Text* t = g->addComponent<Text>(text, size);
    return t;
}

// The pictures are registered first because the sprites refer to them by name.
void buildDemo(Scene& s) {
    addDemoPictures();
    GameObject* cam = s.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -40});
    Camera* camera = cam->addComponent<Camera>();
    camera->orthographicSize = 5;
    camera->background = Color::hex(0x8BC34AFF);
    // The bounds are centred on the origin: x from -12 to 12 and y from -8 to 8.
    cam->addComponent<TouchCamera>()->setBounds(-12, -8, 24, 16);

    sprite(s, "Sun", "demo_sun", {6.5f, 3.6f, 5});
    sprite(s, "Tree", "demo_tree", {-6.8f, 1.5f, 1});
    sprite(s, "Barn", "demo_barn", {-3.6f, 1.4f, 2});
    GameObject* field = sprite(s, "Field", "demo_field", {1.2f, -0.6f, 3});
    field->transform().setLocalScale({1.6f, 1.4f, 1});
    // Three columns and two rows: i = 4 is column 1, row 1, so x is 0.5 and y is -1.1, placed at
    // (1.7, -1.15). With three to a row, odd and even also alternate down the columns. The integer
    // division in i / 3 is what picks the row.
    for (int i = 0; i < 6; ++i) {
        float x = -0.9f + (i % 3) * 1.4f, y = (i / 3) * -1.1f;
        // The field lies at z 3 with order 0; z 2 and order 1 set the crops apart from it. The
        // temporary name lives until the call returns.
        sprite(s, ("Crop" + std::to_string(i)).c_str(), i % 2 ? "demo_corn" : "demo_wheat",
               {x + 1.2f, y - 0.05f, 2}, 1);
    }
    GameObject* chicken = sprite(s, "Chicken", "demo_chicken", {5.0f, -1.8f, 1}, 2);
    // The collider gives the press an area to hit, here the size of the picture; the cow's is 0.2
    // lower than its picture.
    chicken->addComponent<BoxCollider2D>()->size = {1, 1};
    chicken->addComponent<DemoBounce>();
    GameObject* cow = sprite(s, "Cow", "demo_cow", {-5.0f, -2.6f, 1}, 2);
    cow->addComponent<BoxCollider2D>()->size = {1.4f, 1.2f};
    cow->addComponent<DemoBounce>();
    cow->getComponent<SpriteRenderer>()->flipX = true;

    GameObject* canvas = s.createObject("Canvas");
    canvas->addComponent<Canvas>(Canvas::RenderMode::ScreenSpace, "UI", 0);
    RectTransform::of(*canvas);

    GameObject* top = s.createObject("TopBar", canvas);
    // Fixed at 1280 wide and centred on the top edge, so it does not stretch with the canvas.
    place(*top, {0.5f, 1}, {0, 0}, {1280, 64});
    top->addComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 0.55f};
    Text* title = label(s, top, "Title", "Larkmeadow 🌾 demo", 34, {0, 0.5f}, {24, 0}, {520, 56});
    title->bold = true;
    title->color = {1, 1, 1, 1};
    title->alignment = TextAnchor::MiddleLeft;
    title->outline = true;

    Text* vi = label(s, canvas, "Vietnamese",
                     "Chào mừng đến nông trại! Hãy gieo hạt, tưới nước và thu hoạch.\n"
                     "à á ả ã ạ  ằ ắ ẳ ẵ ặ  ầ ấ ẩ ẫ ậ  ề ế ể ễ ệ  ờ ớ ở ỡ ợ  ừ ứ ử ữ ự  ỳ ý ỷ ỹ ỵ  đ Đ",
                     26, {0.5f, 0}, {0, 24}, {1200, 80});
    vi->color = {1, 1, 1, 1};
    vi->outline = true;
    vi->outlineColor = {0.15f, 0.25f, 0.05f, 1};

    GameObject* bar = s.createObject("Bar", canvas);
    // The top bar takes 64, so -88 leaves a gap of 24 below it. This bar ends at 122, and the
    // button at -140 starts 18 lower.
    place(*bar, {1, 1}, {-24, -88}, {320, 34});
    bar->addComponent<Image>()->color = Color::hex(0x3E2723CC);
    GameObject* fill = s.createObject("Fill", bar);
    RectTransform& frt = RectTransform::of(*fill);
    // Anchored to opposite corners, the fill follows the bar's size, and the negative sizeDelta
    // shrinks it: 320 by 34 becomes 312 by 26.
    frt.setAnchors({0, 0}, {1, 1});
    frt.sizeDelta = {-8, -8};
    frt.setAnchoredPosition({0, 0});
    Image* fillImage = fill->addComponent<Image>();
    fillImage->color = Color::hex(0xFFC107FF);
    fillImage->raycastTarget = false;
    // The component sits on the bar but drives the child's image, so the dark background stays
    // whole.
    bar->addComponent<DemoBar>()->fill = fillImage;
    Text* barText = label(s, bar, "BarLabel", "Kinh nghiệm", 20, {0.5f, 0.5f}, {0, 0}, {320, 34});
    barText->color = {1, 1, 1, 1};
    barText->outline = true;
    barText->raycastTarget = false;

    GameObject* button = s.createObject("Button", canvas);
    place(*button, {1, 1}, {-24, -140}, {320, 64});
    button->addComponent<Image>()->color = Color::hex(0x1E88E5FF);
    Button* b = button->addComponent<Button>();
    Text* buttonText = label(s, button, "Label", "Bấm vào đây", 26, {0.5f, 0.5f}, {0, 0}, {320, 64});
    buttonText->color = {1, 1, 1, 1};
    buttonText->bold = true;
    // The label covers the whole button; as a raycast target it would lie between the pointer and
    // the button's image.
    buttonText->raycastTarget = false;
    DemoCounter* counter = button->addComponent<DemoCounter>();
    // Until this is set, show() leaves the text alone.
    counter->label = buttonText;
    // The listener holds a handle, so a click after the counter is gone does nothing.
    b->addListener([h = Handle<DemoCounter>(counter)] {
        if (h) h->clicked();
    });
}

}  // namespace

// The returned name must match the registered one, since the caller takes it as the first scene.
// app/GameScenes.cpp defines the same function, so one program can link just one of the two.
std::string registerGameScenes(SceneManager& scenes, const AppOptions&) {
    scenes.registerScene("Demo", buildDemo);
    return "Demo";
}
