/*
 * Checks how TouchCamera turns drags, wheel notches and pinches into a camera position and size.
 * CameraWorld builds the camera, its limits and a small interface panel; each parameterised case
 * then changes the state or feeds input, lets frames run and reads the camera back. Expected
 * values follow from one relation: pixels per unit are the screen height divided by twice the
 * orthographic size. The anchor tests compare the world point under a screen point before and
 * after a zoom.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/TouchCamera.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/Harness.h"

using namespace lark;

namespace {

// A 1280 x 720 view of a 40 x 24 farm: 72 pixels per unit at size 5.
struct CameraWorld {
    Harness h;
    GameObject* cam = nullptr;
    TouchCamera* touch = nullptr;
    // Read through the callbacks below whenever the camera asks, so a case can flip them after
    // construction.
    bool frozen = false, locked = false;
    explicit CameraWorld(Harness::Options shape = {}) : h(shape) {
        // Size 5 is half the visible height: 720 / 10 gives 72 pixels per unit, and 1280 / 72 a
        // view about 17.78 units wide.
        cam = h.addCamera({0, 0}, 5);
        touch = cam->addComponent<TouchCamera>();
        // Left, bottom, width and height, so the farm runs from -20 to 20 and from -12 to 12.
        touch->setBounds(-20, -12, 40, 24);
        touch->minSize = 2.5f;
        touch->maxSize = 7;
        // Both lambdas hold this object's address, so a CameraWorld must stay where it was
        // constructed.
        touch->frozen = [this] { return frozen; };
        touch->panLocked = [this] { return locked; };
        h.build([&](Scene& s) {
            GameObject* canvas = s.createObject("Canvas");
            canvas->addComponent<Canvas>();
            GameObject* panel = s.createObject("panel", canvas);
            RectTransform::of(*panel).sizeDelta = {200, 100};
            RectTransform::of(*panel).setAnchoredPosition({0, 300});  // screen y 10..110
            panel->addComponent<Image>();
        });
        h.frame();
    }
    Vec2 position() const { return cam->transform().position().xy(); }
    Vec2 worldUnder(Vec2 screen) const { return cam->getComponent<Camera>()->screenToWorld(screen); }
    float size() const { return cam->getComponent<Camera>()->orthographicSize; }
};

struct PanCase {
    const char* name;
    std::function<void(CameraWorld&)> setup;
    Vec2 from, to;  // screen pixels
    Vec2 expected;  // camera position afterwards
};

class Pan : public ::testing::TestWithParam<PanCase> {};

TEST_P(Pan, followsTheFingerWithinItsRules) {
    CameraWorld w;
    // The setup runs before the frame, so its flags are in force before the finger goes down.
    GetParam().setup(w);
    w.h.frame();
    w.h.dragScreen({GetParam().from, GetParam().to}, 0.2f);
    EXPECT_NEAR(w.position().x, GetParam().expected.x, 1e-3f);
    EXPECT_NEAR(w.position().y, GetParam().expected.y, 1e-3f);
}

// Screen y grows downwards and the view moves against the finger. From 640 to 496 is -144 pixels,
// 144 / 72 = 2 units to the right; 216 pixels down give 3 units up. The long drag asks for 1200 /
// 72 = 16.67 units but stops where the view's right edge meets the farm's, at 20 - 8.89 = 11.11.
// The interface case starts at y 60, inside the panel, and leaves it: where the press began
// decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pan,
    ::testing::Values(
        PanCase{"dragLeftMovesTheViewRight", [](CameraWorld&) {}, {640, 400}, {496, 400}, {2, 0}},
        PanCase{"dragDownMovesTheViewUp", [](CameraWorld&) {}, {640, 300}, {640, 516}, {0, 3}},
        PanCase{"keptInsideTheFarm", [](CameraWorld&) {}, {1200, 400}, {0, 400}, {20 - 5 * 16.0f / 9, 0}},
        PanCase{"frozenStandsStill", [](CameraWorld& w) { w.frozen = true; }, {640, 400}, {496, 400}, {0, 0}},
        PanCase{"lockedStandsStill", [](CameraWorld& w) { w.locked = true; }, {640, 400}, {496, 400}, {0, 0}},
        PanCase{"aPressOnTheInterfaceDoesNotPan", [](CameraWorld&) {}, {640, 60}, {496, 400}, {0, 0}},
        PanCase{"disabledStandsStill",
                [](CameraWorld& w) { w.touch->setEnabled(false); },
                {640, 400},
                {496, 400},
                {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ZoomCase {
    const char* name;
    std::function<void(CameraWorld&)> act;
    float expected;
};

class Zoom : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(Zoom, staysBetweenTheLimits) {
    CameraWorld w;
    GetParam().act(w);
    // Some cases only write the camera's size, so a frame has to run before any correction can
    // show.
    w.h.frame();
    EXPECT_NEAR(w.size(), GetParam().expected, 1e-3f);
}

// A notch changes the size by 0.5, so one notch in gives 4.5. Ten notches out would give 10 and
// stop at maxSize 7; ten in would give 0 and stop at minSize 2.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, Zoom,
    ::testing::Values(ZoomCase{"wheelInOneNotch", [](CameraWorld& w) { w.h.wheel(1); }, 4.5f},
                      ZoomCase{"wheelOutToTheLimit", [](CameraWorld& w) { w.h.wheel(-10); }, 7},
                      ZoomCase{"wheelInToTheLimit", [](CameraWorld& w) { w.h.wheel(10); }, 2.5f},
                      ZoomCase{"pinchApartZoomsIn",
                               [](CameraWorld& w) {
                                   // A pinch scales the size by the old distance over the new one:
                                   // 5 * 100 / 125 = 4.
                                   w.h.pinch({640, 400}, 100, 125, 0.1f);
                               },
                               4},
                      ZoomCase{"pinchTogetherZoomsOut",
                               [](CameraWorld& w) {
                                   // 5 * 200 / 50 would be 20, so the upper limit decides.
                                   w.h.pinch({640, 400}, 200, 50, 0.1f);
                               },
                               7},
                      ZoomCase{"frozenIgnoresTheWheel",
                               [](CameraWorld& w) {
                                   w.frozen = true;
                                   w.h.wheel(1);
                               },
                               5},
                      ZoomCase{"lockedIgnoresTheWheel",
                               [](CameraWorld& w) {
                                   w.locked = true;
                                   w.h.wheel(1);
                               },
                               5},
                      ZoomCase{"overZoomIsCorrectedEvenWhenLocked",
                               [](CameraWorld& w) {
                                   // The lock blocks the player's input but not the limits, so a
                                   // size set from outside is still pulled back to 7. Frozen stops
                                   // both, as the next case shows.
                                   w.locked = true;
                                   w.cam->getComponent<Camera>()->orthographicSize = 9;
                               },
                               7},
                      ZoomCase{"overZoomIsLeftAloneWhenFrozen",
                               [](CameraWorld& w) {
                                   w.frozen = true;
                                   w.cam->getComponent<Camera>()->orthographicSize = 9;
                               },
                               9},
                      ZoomCase{"aSmallFarmLimitsTheZoomOut",
                               [](CameraWorld& w) {
                                   // The view may not be wider than the farm: 10 / (2 * 16 / 9) =
                                   // 2.8125. The height alone would allow 3, so the width is the
                                   // tighter limit, and both lie below maxSize.
                                   w.touch->setBounds(-5, -3, 10, 6);
                                   w.h.wheel(-10);
                               },
                               10 / (2 * 16.0f / 9)}),
    [](const auto& info) { return std::string(info.param.name); });

Harness::Options shape(float w, float h) {
    Harness::Options o;
    o.screenWidth = w;
    o.screenHeight = h;
    return o;
}

// Zooming keeps the world point the player points at where it is: under the cursor for the wheel, under
// the fingers' centre for a pinch. Points are away from the farm's edges, where the bounds would move the
// view.
struct AnchorCase {
    const char* name;
    float width, height;
    Vec2 at;         // the cursor or the fingers' centre, screen pixels
    float wheel;     // notches; 0: a pinch instead
    float from, to;  // the pinch's finger distances
    // 5 - 0.5 * wheel, or 5 * from / to for a pinch. The cases stay between 2.5 and 7, because a
    // clamped size would hide a wrong factor.
    float sizeAfter;
};

class ZoomAnchor : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(ZoomAnchor, keepsThePointUnderTheCursorOrTheFingers) {
    const AnchorCase& c = GetParam();
    CameraWorld w(shape(c.width, c.height));
    // A farm large enough that a portrait view of size 5 fits it too.
    w.touch->setBounds(-40, -40, 80, 80);
    w.cam->getComponent<Camera>()->orthographicSize = 5;
    // Off the centre first, so a zoom round the middle of the view would show.
    w.cam->transform().setPosition({3, -2, -40});
    w.h.frame();
    Vec2 before = w.worldUnder(c.at);
    if (c.wheel != 0) {
        // The wheel call carries no position, so the cursor has to be put in place first.
        w.h.moveScreen(c.at);
        w.h.wheel(c.wheel);
        EXPECT_NEAR(w.size(), c.sizeAfter, 1e-3f);
        // For the first case the cursor is 440 pixels left of the centre and 110 above it, over
        // (-3.111, -0.472). At size 4.5 there are 80 pixels per unit, so the camera must go from
        // (3, -2) to about (2.389, -1.847) to keep that point there.
        Vec2 after = w.worldUnder(c.at);
        EXPECT_NEAR(after.x, before.x, 1e-3f);
        EXPECT_NEAR(after.y, before.y, 1e-3f);
    } else {
        // The fingers' centre is checked while they are still down; releasing them ends the pinch.
        Input::feedTouch(0, c.at - Vec2{c.from / 2, 0}, true);
        Input::feedTouch(1, c.at + Vec2{c.from / 2, 0}, true);
        w.h.frame();
        // Checked after each step, so a drift that cancels out by the end still fails. From 100 to
        // 125 the distances grow by about 4.17 pixels a step and reach 125 on the sixth.
        for (int i = 1; i <= 6; ++i) {
            float d = c.from + (c.to - c.from) * i / 6;
            Input::feedTouch(0, c.at - Vec2{d / 2, 0}, true);
            Input::feedTouch(1, c.at + Vec2{d / 2, 0}, true);
            w.h.frame();
            Vec2 now = w.worldUnder(c.at);
            EXPECT_NEAR(now.x, before.x, 1e-3f) << "step " << i;
            EXPECT_NEAR(now.y, before.y, 1e-3f) << "step " << i;
        }
        EXPECT_NEAR(w.size(), c.sizeAfter, 1e-3f);
        Input::feedTouch(1, c.at + Vec2{c.to / 2, 0}, false);
        Input::feedTouch(0, c.at - Vec2{c.to / 2, 0}, false);
        w.h.frame();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomAnchor,
    ::testing::Values(AnchorCase{"wheelInAtTheTopLeft", 1280, 720, {200, 250}, 1, 0, 0, 4.5f},
                      AnchorCase{"wheelOutAtTheBottomRight", 1280, 720, {1000, 600}, -2, 0, 0, 6},
                      AnchorCase{"wheelAtTheCentre", 1280, 720, {640, 360}, 1, 0, 0, 4.5f},
                      AnchorCase{"wheelInAPortraitWindow", 390, 844, {300, 700}, 1, 0, 0, 4.5f},
                      AnchorCase{"wheelInA4x3Window", 1024, 768, {100, 400}, 2, 0, 0, 4},
                      AnchorCase{"pinchApartOffCentre", 1280, 720, {900, 500}, 0, 100, 125, 4},
                      AnchorCase{"pinchTogetherOffCentre", 1280, 720, {400, 300}, 0, 200, 160, 6.25f},
                      AnchorCase{"pinchInAPortraitWindow", 390, 844, {150, 300}, 0, 100, 125, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZoomAnchor, aPinchThatMovesCarriesTheFarmWithItsCentre) {
    CameraWorld w;
    w.h.frame();
    Vec2 start{500, 400}, end{700, 300};
    // Taken before any finger is down; the first round of the loop then begins the pinch exactly
    // at start.
    Vec2 held = w.worldUnder(start);
    for (int i = 0; i <= 8; ++i) {
        Vec2 c = start + (end - start) * (i / 8.0f);
        // The distance stays 120 pixels, so the size does not change and only the centre's travel
        // moves the view: 200 pixels right and 100 up shift the camera by about -2.78 and -1.39
        // units, well inside the bounds.
        Input::feedTouch(0, c - Vec2{60, 0}, true);
        Input::feedTouch(1, c + Vec2{60, 0}, true);
        w.h.frame();
    }
    Vec2 now = w.worldUnder(end);
    EXPECT_NEAR(now.x, held.x, 1e-3f);
    EXPECT_NEAR(now.y, held.y, 1e-3f);
}

}  // namespace
