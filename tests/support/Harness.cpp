/*
 * Drives an engine from test code: a gesture feeds pointer, touch, key or wheel state into Input
 * and then steps the engine, so the game meets it on a frame. Pointer gestures on world points and
 * objects are turned into screen points and end in pressScreen, moveScreen and release, which
 * share the last position and whether the pointer is held. Input and Screen outlive a harness, so
 * the destructor resets them for the next test. A missing object or scene is reported as a
 * googletest failure, and the test goes on.
 */
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/ViewMapping.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace lark {

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) {
    Screen::setSize(options.screenWidth, options.screenHeight);
    engine_ = std::make_unique<Engine>();
    auto store = std::make_unique<MemoryStore>();
    // The engine takes ownership on the next line; this plain pointer stays usable only as long as
    // the engine lives.
    store_ = store.get();
    engine_->setStore(std::move(store));
    if (!engine_->clock().setIso(options.clock)) ADD_FAILURE() << "Harness: bad clock " << options.clock;
    engine_->random().seed(options.seed);
    InputModule::install(*engine_);
    PhysicsModule::install(*engine_);
}

Harness::~Harness() {
    // The engine goes first, so whatever is torn down with it still sees the input and screen size
    // it ran with.
    engine_.reset();
    Input::reset();
    Screen::setSize(Screen::referenceWidth, Screen::referenceHeight);
}

void Harness::registerScene(const std::string& name, std::function<void(Scene&)> builder) {
    engine_->scenes().registerScene(name, std::move(builder));
}

bool Harness::loadScene(const std::string& name) {
    bool ok = engine_->loadScene(name);
    if (!ok) ADD_FAILURE() << "Harness: no scene named " << name;
    return ok;
}

void Harness::build(const std::function<void(Scene&)>& builder) {
    Scene& s = engine_->scene();
    s.build([&] { builder(s); });
}

GameObject* Harness::addCamera(Vec2 position, float orthographicSize) {
    GameObject* cam = nullptr;
    build([&](Scene& s) {
        cam = s.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({position, ViewMapping::defaultCameraZ});
        cam->addComponent<Camera>()->orthographicSize = orthographicSize;
    });
    return cam;
}

void Harness::frame() {
    engine_->step(frameSeconds);
}

void Harness::tick(float seconds) {
    // Rounds up to whole frames. The small subtraction keeps float error from adding one: 0.2 s is
    // 12 frames even if the division gives slightly more, while 1.01 s (60.6) becomes 61.
    int frames = std::max(1, static_cast<int>(std::ceil(seconds / frameSeconds - 1e-3f)));
    for (int i = 0; i < frames; ++i) frame();
}

Vec2 Harness::screenOf(Vec2 world) const {
    return ViewMapping::worldToScreen(world);
}

Vec2 Harness::worldOf(Vec2 screen) const {
    return ViewMapping::screenToWorld(screen);
}

Vec2 Harness::screenOf(GameObject* obj) const {
    if (!obj) return {};
    // A rect's centre is already in screen pixels and must not pass through the camera, unlike the
    // two world positions below.
    if (auto* rt = obj->getComponent<RectTransform>()) return rt->screenCenter();
    if (auto* c = obj->getComponent<Collider2D>()) return ViewMapping::worldToScreen(c->boundsCenter());
    return ViewMapping::worldToScreen(obj->transform().position().xy());
}

void Harness::pressScreen(Vec2 screen) {
    pointer_ = screen;
    held_ = true;
    Input::feedPointer(screen, true);
    frame();
}

void Harness::moveScreen(Vec2 screen) {
    pointer_ = screen;
    // Passes on the held state as it was left, so the same call drags after a press and hovers
    // after a release.
    Input::feedPointer(screen, held_);
    frame();
}

void Harness::release() {
    held_ = false;
    Input::feedPointer(pointer_, false);
    frame();
}

void Harness::press(Vec2 world) {
    pressScreen(screenOf(world));
}

void Harness::press(GameObject* obj) {
    if (!obj) {
        ADD_FAILURE() << "Harness: press on no object";
        return;
    }
    pressScreen(screenOf(obj));
}

void Harness::move(Vec2 world) {
    moveScreen(screenOf(world));
}

// Takes three frames, 0.05 s: one for the press, one held, one for the release.
void Harness::tapScreen(Vec2 screen) {
    pressScreen(screen);
    frame();
    release();
}

void Harness::tap(Vec2 world) {
    tapScreen(screenOf(world));
}

void Harness::tap(GameObject* obj) {
    if (!obj) {
        ADD_FAILURE() << "Harness: tap on no object";
        return;
    }
    // The aim is worked out once, before the press, so an object that moves during the tap is not
    // followed.
    tapScreen(screenOf(obj));
}

void Harness::tap(const std::string& nameOrPath) {
    GameObject* obj = find(nameOrPath);
    if (!obj) {
        ADD_FAILURE() << "Harness: no active object " << nameOrPath << " to tap";
        return;
    }
    tap(obj);
}

namespace {
// The point a share t of the way along a polyline, by length.
Vec2 along(const std::vector<Vec2>& path, float t) {
    float total = 0;
    for (size_t i = 1; i < path.size(); ++i) total += (path[i] - path[i - 1]).length();
    // A single point or a path of equal points has no length to share out. The path must not be
    // empty; both drag methods return early for that.
    if (total <= 0) return path.back();
    float want = t * total;
    for (size_t i = 1; i < path.size(); ++i) {
        float seg = (path[i] - path[i - 1]).length();
        // For (0,0), (3,0), (3,4) and t = 0.5, the total is 7 and want 3.5; the first segment uses
        // up 3, and 0.5 / 4 of the second gives (3, 0.5). The test on seg avoids dividing by zero
        // at repeated points.
        if (want <= seg && seg > 0) return path[i - 1] + (path[i] - path[i - 1]) * (want / seg);
        want -= seg;
    }
    // Reached when rounding leaves want a trace longer than the last segment.
    return path.back();
}
}  // namespace

void Harness::drag(const std::vector<Vec2>& worldPath, float seconds) {
    if (worldPath.empty()) return;
    press(worldPath.front());
    int steps = std::max(1, static_cast<int>(std::lround(seconds / frameSeconds)));
    // Starts at 1 because the press already stood on the first point; the last step has t = 1.
    // Each point is converted as its frame comes, so the path stays fixed to the world even if the
    // camera moves.
    for (int i = 1; i <= steps; ++i) move(along(worldPath, static_cast<float>(i) / steps));
    release();
}

void Harness::dragScreen(const std::vector<Vec2>& screenPath, float seconds) {
    if (screenPath.empty()) return;
    pressScreen(screenPath.front());
    int steps = std::max(1, static_cast<int>(std::lround(seconds / frameSeconds)));
    for (int i = 1; i <= steps; ++i) moveScreen(along(screenPath, static_cast<float>(i) / steps));
    release();
}

void Harness::holdBack(float seconds) {
    Input::feedBackKey(true);
    tick(seconds);
    Input::feedBackKey(false);
    // One more frame, so that the game sees the key go up.
    frame();
}

void Harness::wheel(float delta) {
    Input::feedWheel(delta);
    frame();
}

void Harness::pinch(Vec2 centre, float from, float to, float seconds) {
    Input::feedTouch(0, centre - Vec2{from / 2, 0}, true);
    Input::feedTouch(1, centre + Vec2{from / 2, 0}, true);
    frame();
    int steps = std::max(1, static_cast<int>(std::lround(seconds / frameSeconds)));
    for (int i = 1; i <= steps; ++i) {
        // From 100 to 200 over 0.1 s takes 6 steps; at the third d is 150, with each finger 75
        // from the centre.
        float d = from + (to - from) * i / steps;
        Input::feedTouch(0, centre - Vec2{d / 2, 0}, true);
        Input::feedTouch(1, centre + Vec2{d / 2, 0}, true);
        frame();
    }
    // The fingers lift on separate frames, so the game also meets the moment when one finger is
    // left.
    Input::feedTouch(1, centre + Vec2{to / 2, 0}, false);
    frame();
    Input::feedTouch(0, centre - Vec2{to / 2, 0}, false);
    frame();
}

GameObject* Harness::find(const std::string& nameOrPath) const {
    return engine_->scene().find(nameOrPath);
}

GameObject* Harness::findWithTag(const std::string& tag) const {
    return engine_->scene().findWithTag(tag);
}

std::vector<GameObject*> Harness::findAllWithTag(const std::string& tag) const {
    return engine_->scene().findGameObjectsWithTag(tag);
}

std::string Harness::textOf(GameObject* obj) const {
    // A missing object reads the same as an empty text, so a test expecting "" does not prove that
    // the object exists.
    if (!obj) return "";
    if (auto* t = obj->getComponent<Text>()) return t->text;
    if (GameObject* first = obj->child(0))
        if (auto* t = first->getComponent<Text>()) return t->text;
    return "";
}

std::string Harness::textOf(const std::string& nameOrPath) const {
    return textOf(find(nameOrPath));
}

bool Harness::screenshot(const std::string& file) {
    // Without a drawing back end this returns false and records no failure, leaving the caller to
    // decide.
    if (!screenshotHook) return false;
    return screenshotHook(*engine_, file);
}

}  // namespace lark
