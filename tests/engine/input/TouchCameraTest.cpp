#include <gtest/gtest.h>

#include <functional>
#include <string>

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
    bool frozen = false, locked = false;
    CameraWorld() {
        cam = h.addCamera({0, 0}, 5);
        touch = cam->addComponent<TouchCamera>();
        touch->setBounds(-20, -12, 40, 24);
        touch->minSize = 2.5f;
        touch->maxSize = 7;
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
    GetParam().setup(w);
    w.h.frame();
    w.h.dragScreen({GetParam().from, GetParam().to}, 0.2f);
    EXPECT_NEAR(w.position().x, GetParam().expected.x, 1e-3f);
    EXPECT_NEAR(w.position().y, GetParam().expected.y, 1e-3f);
}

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
    w.h.frame();
    EXPECT_NEAR(w.size(), GetParam().expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Zoom,
    ::testing::Values(ZoomCase{"wheelInOneNotch", [](CameraWorld& w) { w.h.wheel(1); }, 4.5f},
                      ZoomCase{"wheelOutToTheLimit", [](CameraWorld& w) { w.h.wheel(-10); }, 7},
                      ZoomCase{"wheelInToTheLimit", [](CameraWorld& w) { w.h.wheel(10); }, 2.5f},
                      ZoomCase{"pinchApartZoomsIn",
                               [](CameraWorld& w) {
                                   w.h.pinch({640, 400}, 100, 125, 0.1f);
                               },
                               4},
                      ZoomCase{"pinchTogetherZoomsOut",
                               [](CameraWorld& w) {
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
                                   w.touch->setBounds(-5, -3, 10, 6);
                                   w.h.wheel(-10);
                               },
                               10 / (2 * 16.0f / 9)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
