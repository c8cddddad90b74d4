/*
 * Feeds simulated presses, touches, wheel turns and back-key events into the engine and checks who
 * hears them and what Input reports. Objects made by touchable() append "label:event" strings to
 * one shared list, so a test can compare both the receivers and the order of the calls. The press
 * tests build a scene, empty that list, act through the Harness and then read it. The InputTest
 * cases advance frame by frame, because down, up and wheel values last for a single frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/Harness.h"

using namespace lark;

namespace {

// Outlives each test's Harness, so a test that reads it must clear it first or it would see the
// calls of an earlier test.
std::vector<std::string> calls;

struct Touchable : Behaviour {
    std::string label;
    // Overwritten by each new press, so it describes the latest one and can still be read after
    // the release.
    bool overUiAtDown = false;
    explicit Touchable(std::string l) : label(std::move(l)) {}
    void onMouseDown() override {
        overUiAtDown = Input::isPointerOverUI();
        calls.push_back(label + ":down");
    }
    void onMouseDrag() override { calls.push_back(label + ":drag"); }
    void onMouseUp() override { calls.push_back(label + ":up"); }
};

// The name doubles as the label, which is why find("plot") and "plot:down" refer to the same
// object. The box reaches half a unit to each side of pos; the sprite carries the sorting order
// that settles equal depths.
GameObject* touchable(Scene& s, const std::string& name, Vec3 pos, int order = 0) {
    GameObject* g = s.createObject(name);
    g->transform().setPosition(pos);
    g->addComponent<BoxCollider2D>(Vec2{1, 1});
    g->addComponent<SpriteRenderer>("plot", "Default", order);
    g->addComponent<Touchable>(name);
    return g;
}

int count(const std::string& what) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), what));
}

struct NearestCase {
    const char* name;
    Vec3 aPos, bPos;
    int aOrder, bOrder;
    const char* winner;
};

class NearestWins : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestWins, onlyTheNearestColliderIsPressed) {
    const NearestCase& c = GetParam();
    Harness h;
    h.addCamera();
    h.build([&](Scene& s) {
        touchable(s, "a", c.aPos, c.aOrder);
        touchable(s, "b", c.bPos, c.bOrder);
    });
    calls.clear();
    // With a at x 0 (-0.5 to 0.5) and b at x 0.3 (-0.2 to 0.8) this point lies in both boxes, so
    // the routing has to choose.
    h.tap(Vec2{0.2f, 0.2f});
    std::string w = c.winner;
    // Comparing the whole list also proves that the loser heard nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{w + ":down", w + ":drag", w + ":up"}));
}

// Order counts only at equal z: 4 against 3 picks a, 1 against 3 picks b. In the last case b has
// the smaller z, but its box starts at x 4.5, so a wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearestWins,
    ::testing::Values(NearestCase{"smallerZ", {0, 0, 5}, {0.3f, 0, 2}, 0, 9, "b"},
                      NearestCase{"smallerZEvenIfNegative", {0, 0, -10}, {0.3f, 0, 0}, 0, 0, "a"},
                      NearestCase{"tieGoesToHigherOrder", {0, 0, 0}, {0.3f, 0, 0}, 4, 3, "a"},
                      NearestCase{"tieOtherWay", {0, 0, 0}, {0.3f, 0, 0}, 1, 3, "b"},
                      NearestCase{"onlyOneUnderThePointer", {0, 0, 0}, {5, 0, -5}, 0, 0, "a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PressRoutingTest, releaseReachesThePressedObjectWherever) {
    Harness h;
    h.addCamera();
    GameObject* plot = nullptr;
    h.build([&](Scene& s) {
        plot = touchable(s, "plot", {0, 0, 0});
        touchable(s, "other", {3, 0, 0});
    });
    calls.clear();
    h.press(Vec2{0, 0});
    h.move(Vec2{1.5f, 0});
    plot->getComponent<Collider2D>()->setEnabled(false);  // a moved object switches its tap collider off
    // The pointer is now inside "other" (x 2.5 to 3.5), yet drag and release still go to the
    // object chosen at the press.
    h.move(Vec2{3, 0});
    h.release();
    EXPECT_EQ(count("plot:down"), 1);
    EXPECT_EQ(count("plot:drag"), 2) << "one drag call per held frame after the press";
    EXPECT_EQ(count("plot:up"), 1);
    EXPECT_EQ(count("other:down") + count("other:up"), 0);
}

TEST(PressRoutingTest, pressOnEmptyWorldReachesNobody) {
    Harness h;
    h.addCamera();
    h.build([&](Scene& s) { touchable(s, "plot", {0, 0, 0}); });
    calls.clear();
    h.press(Vec2{3, 3});
    // Passing over the plot while held does not adopt it, since the target is picked only when the
    // press begins.
    h.move(Vec2{0, 0});
    h.release();
    EXPECT_TRUE(calls.empty());
}

TEST(PressRoutingTest, worldPressesAreNotHiddenByTheInterfaceButOverUiIsReported) {
    Harness h;
    h.addCamera();
    GameObject* panel = nullptr;
    h.build([&](Scene& s) {
        touchable(s, "plot", {0, 0, 0});
        GameObject* canvas = s.createObject("Canvas");
        canvas->addComponent<Canvas>();
        panel = s.createObject("panel", canvas);
        panel->addComponent<RectTransform>(Vec2{200, 200});
        panel->addComponent<Image>();
    });
    h.frame();
    calls.clear();
    Vec2 centre = h.screenOf(Vec2{0, 0});
    h.pressScreen(centre);
    EXPECT_TRUE(Input::isPointerOverUI());
    h.release();
    auto* t = h.find("plot")->getComponent<Touchable>();
    EXPECT_EQ(count("plot:down"), 1);
    EXPECT_TRUE(t->overUiAtDown);

    // The second press differs only in this flag, and it overwrites overUiAtDown, so the false
    // below belongs to the new press.
    panel->getComponent<Image>()->raycastTarget = false;
    h.pressScreen(centre);
    EXPECT_FALSE(Input::isPointerOverUI());
    EXPECT_FALSE(t->overUiAtDown);
    h.release();
}

TEST(PressRoutingTest, inactiveObjectsGetNoTouches) {
    Harness h;
    h.addCamera();
    GameObject* plot = nullptr;
    h.build([&](Scene& s) { plot = touchable(s, "plot", {0, 0, 0}); });
    calls.clear();
    h.press(Vec2{0, 0});
    // Unlike a disabled collider, an inactive object loses the rest of its press: neither drag nor
    // up arrives.
    plot->setActive(false);
    h.frame();
    h.release();
    EXPECT_EQ(calls, (std::vector<std::string>{"plot:down"}));
}

TEST(InputTest, aPressAndReleaseInOneFrameAreSeenOnTwoFrames) {
    Harness h;
    h.addCamera();
    h.build([&](Scene& s) { touchable(s, "plot", {0, 0, 0}); });
    calls.clear();
    Vec2 at = h.screenOf(Vec2{0, 0});
    // Both events arrive before a frame runs. The release is held back one frame, otherwise
    // polling code would miss the press; no drag comes between because the second frame is already
    // the release.
    Input::feedPointer(at, true);
    Input::feedPointer(at, false);
    h.frame();
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_FALSE(Input::pointerUp());
    h.frame();
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_FALSE(Input::pointerHeld());
    h.frame();
    EXPECT_FALSE(Input::pointerUp());
    EXPECT_EQ(calls, (std::vector<std::string>{"plot:down", "plot:up"}));
}

TEST(InputTest, theFirstFingerDrivesThePointerAndASecondOnlyCounts) {
    Harness h;
    Input::feedTouch(3, {100, 100}, true);
    h.frame();
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{100, 100}));
    Input::feedTouch(7, {300, 300}, true);
    Input::feedTouch(3, {110, 100}, true);
    h.frame();
    EXPECT_EQ(Input::touchCount(), 2);
    // The argument is an index among the fingers down, not the finger's id, which is 7 here.
    EXPECT_EQ(Input::touchPosition(1), (Vec2{300, 300}));
    EXPECT_EQ(Input::pointerPosition(), (Vec2{110, 100}));
    Input::feedTouch(7, {300, 300}, false);
    h.frame();
    EXPECT_TRUE(Input::pointerHeld()) << "lifting the second finger keeps the press";
    Input::feedPointer({500, 500}, false);  // mouse events while a finger is down are ignored
    Input::feedTouch(3, {120, 100}, false);
    h.frame();
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{120, 100}));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputTest, backKeyAndWheel) {
    Harness h;
    Input::feedBackKey(true);
    // Wheel events within one frame add up, 1 + 0.5 = 1.5, and the next frame starts from zero
    // again.
    Input::feedWheel(1);
    Input::feedWheel(0.5f);
    h.frame();
    EXPECT_TRUE(Input::backKey());
    EXPECT_TRUE(Input::backKeyDown());
    EXPECT_FLOAT_EQ(Input::wheelDelta(), 1.5f);
    h.frame();
    EXPECT_TRUE(Input::backKey());
    EXPECT_FALSE(Input::backKeyDown());
    EXPECT_FLOAT_EQ(Input::wheelDelta(), 0);
    h.holdBack(0.1f);
    EXPECT_FALSE(Input::backKey());
}

}  // namespace
