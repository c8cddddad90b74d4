/*
 * Tests what the camera sees and what moves it: the backdrop's fit, parallax layers, taps on
 * decorations, developer-only objects and the conditions for panning. The first groups build small
 * scenes in a plain lark::Harness, the others a whole farm in FarmHarness, with the tutorial state
 * set before startFarm. Objects get a frame to start before they are touched, and effects are read
 * after a tick of simulated time. The farm tests wait out the start curtain before sending input.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/building/MouseDownScale.h"
#include "game/core/BgrScaler.h"
#include "game/core/FarmHarness.h"
#include "game/core/MoveBgr.h"
#include "game/core/TouchCamera.h"
#include "game/core/Until.h"
#include "game/livestock/ChuongController.h"
#include "game/production/NhamayControll.h"
#include "game/surroundings/GiengController.h"
#include "game/ui/SoundController.h"

namespace lm {
namespace {

using test::FarmHarness;

// A window shape with the scale the backdrop should end up with.
struct BackdropCase {
    const char* name;
    float width, height;
    lark::Vec2 scale;  // for a 20 x 10 backdrop under a camera of size 5
};

class BackdropFitShape : public ::testing::TestWithParam<BackdropCase> {};

TEST_P(BackdropFitShape, coversTheViewOfTheCameraAtStart) {
    const BackdropCase& c = GetParam();
    // The window's shape is fixed when the harness is built, because the width of the view follows
    // from it.
    lark::Harness::Options shape;
    shape.screenWidth = c.width;
    shape.screenHeight = c.height;
    lark::Harness h(shape);
    h.addCamera({0, 0}, 5);
    lark::GameObject* bgr = nullptr;
    h.build([&](lark::Scene& s) {
        bgr = s.createObject("bgr");
        // The z scale of 3 is there to show that the fit changes x and y and leaves z alone.
        bgr->transform().setLocalScale({1, 1, 3});
        bgr->addComponent<lark::SpriteRenderer>("bg.farm")->size = lark::Vec2{20, 10};
        bgr->addComponent<BgrScaler>();
    });
    // BgrScaler does its fitting at start, so one frame has to pass before the scale is read.
    h.frame();
    lark::Vec3 s = bgr->transform().localScale();
    EXPECT_FLOAT_EQ(s.x, c.scale.x);
    EXPECT_FLOAT_EQ(s.y, c.scale.y);
    EXPECT_FLOAT_EQ(s.z, 3.0f);
    // The same result is compared with the view the camera reports, so the expected scales cannot
    // be right on paper while the backdrop misses the screen's edges.
    lark::Vec2 view = lark::Camera::main()->viewSize();
    EXPECT_NEAR(20 * s.x, view.x, 1e-3);
    EXPECT_NEAR(10 * s.y, view.y, 1e-3);
}

// Camera size 5 gives a view 10 high. Wide: 10 x 1920 / 1080 is 17.78 across, and divided by 20
// that is 0.889; the height fits at 1. Portrait: the view is 13.33 across, so x is 0.667, and
// 13.33 x 844 / 390 is 28.85 high, so y is 2.885.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BackdropFitShape,
    ::testing::Values(
        BackdropCase{"wide", 1920, 1080, {10.0f * 1920 / 1080 / 20, 1}},
        // A portrait window keeps the interface's width, 960 reference pixels, across: the view
        // is 10 * 960 / 720 wide and as much taller as the window is.
        BackdropCase{"portrait", 390, 844, {10.0f * 960 / 720 / 20, 10.0f * 960 / 720 * 844 / 390 / 10}}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the farm's real backdrop by its final size in the world, whatever its picture measures.
TEST(BackdropFit, theFarmsBackdropFillsTheView) {
    FarmHarness h;
    h.startFarm();
    auto* sprite = h.find("bgr")->getComponent<lark::SpriteRenderer>();
    lark::Vec2 view = lark::Camera::main()->viewSize();
    EXPECT_NEAR(sprite->boundsSize().x, view.x, 1e-3);
    EXPECT_NEAR(sprite->boundsSize().y, view.y, 1e-3);
}

// The rows agree with a layer that moves by the factor in x and by 0.5 minus the factor in y.
// Factor 0.2 and a camera move of 4, 3 give 4 x 0.2 = 0.8 and 3 x 0.3 = 0.9; factor 0.5 leaves y
// still.
struct ParallaxCase {
    float factor;
    lark::Vec2 cameraMove;
    lark::Vec2 layerMove;
};

class Parallax : public ::testing::TestWithParam<ParallaxCase> {};

TEST_P(Parallax, layerFollowsTheCameraByItsFactorsEachPhysicsStep) {
    const ParallaxCase& c = GetParam();
    lark::Harness h;
    lark::GameObject* cam = h.addCamera({0, 0}, 5);
    lark::GameObject* layer = nullptr;
    h.build([&](lark::Scene& s) {
        layer = s.createObject("layer");
        // Starting away from the camera shows that the movement is added to the layer's own place
        // and does not replace it.
        layer->transform().setPosition({1, 2, 5});
        auto* move = layer->addComponent<MoveBgr>();
        move->cam = cam;
        move->parallaxEff = c.factor;
    });
    // The layer has to start while the camera is still at the origin, since the expected movement
    // is measured from there.
    h.frame();
    // The camera's depth changes too, and the layer's z must still be 5 afterwards.
    cam->transform().setPosition({c.cameraMove.x, c.cameraMove.y, -40});
    h.tick(0.05f);
    lark::Vec3 at = layer->transform().position();
    EXPECT_NEAR(at.x, 1 + c.layerMove.x, 1e-5);
    EXPECT_NEAR(at.y, 2 + c.layerMove.y, 1e-5);
    EXPECT_FLOAT_EQ(at.z, 5);
}

INSTANTIATE_TEST_SUITE_P(Factors, Parallax,
                         ::testing::Values(ParallaxCase{0.5f, {4, 3}, {2, 0}},
                                           ParallaxCase{0.2f, {4, 3}, {0.8f, 0.9f}},
                                           ParallaxCase{0.0f, {-6, 2}, {0, 1}}));

// A decoration in the middle of the view of a finished farm.
class Decoration : public ::testing::Test {
protected:
    // Sets up the farm in the order the tests rely on: tutorial state, farm, curtain, then the
    // decoration. A negative xScale mirrors it.
    void start(bool tutorialDone, float xScale) {
        if (tutorialDone) h.confirmedTutorial(4, 0);
        h.startFarm();
        h.tick(1.2f);  // the start curtain is gone
        // Read after the farm has started, so that the decoration lands inside the view and a tap
        // can reach it.
        lark::Vec3 cam = lark::Camera::main()->transform().position();
        h.build([&](lark::Scene& s) {
            deco = s.createObject("deco");
            deco->transform().setPosition({cam.x + 1, cam.y - 1, 0});
            deco->transform().setLocalScale({xScale, 1, 1});
            deco->addComponent<lark::SpriteRenderer>("deco.tree");
            // The tap needs a collider to hit; the sprite alone only gives the picture.
            deco->addComponent<lark::BoxCollider2D>(lark::Vec2{1, 1});
            deco->addComponent<MouseDownScale>();
        });
        h.frame();
    }
    bool tapSoundPlaying() const { return SoundController::instance->SoundAudio[0]->isPlaying(); }
    FarmHarness h;
    lark::GameObject* deco = nullptr;
};

// The bounce has to scale the size and keep its sign: -1 goes to -1.05. Adding 0.05 to both axes
// would give -0.95 and shrink the mirrored one.
TEST_F(Decoration, mirroredOneBouncesAndStaysMirrored) {
    start(true, -1);
    h.tap(deco);
    EXPECT_TRUE(tapSoundPlaying());
    h.tick(0.05f);
    EXPECT_NEAR(deco->transform().localScale().x, -1.05f, 1e-4);
    EXPECT_NEAR(deco->transform().localScale().y, 1.05f, 1e-4);
    // 0.3 seconds after the tap the bounce must be over and the starting scale restored, or
    // repeated taps would add up.
    h.tick(0.25f);
    EXPECT_NEAR(deco->transform().localScale().x, -1.0f, 1e-4);
    EXPECT_NEAR(deco->transform().localScale().y, 1.0f, 1e-4);
}

TEST_F(Decoration, plainOneBouncesUpAndBack) {
    start(true, 1);
    h.tap(deco);
    h.tick(0.05f);
    EXPECT_NEAR(deco->transform().localScale().x, 1.05f, 1e-4);
    h.tick(0.25f);
    EXPECT_NEAR(deco->transform().localScale().x, 1.0f, 1e-4);
}

// Holding for 0.3 seconds turns the press into something other than a tap. The extra 0.1 seconds
// after release would reveal a bounce that began late.
TEST_F(Decoration, longPressIsNoTap) {
    start(true, 1);
    h.press(deco);
    h.tick(0.3f);
    h.release();
    h.tick(0.1f);
    EXPECT_FLOAT_EQ(deco->transform().localScale().x, 1.0f);
    EXPECT_FALSE(tapSoundPlaying());
}

// The tutorial is left unfinished here, so the same tap must cause neither bounce nor sound.
TEST_F(Decoration, doesNothingDuringTheTutorial) {
    start(false, 1);
    h.tap(deco);
    h.tick(0.05f);
    EXPECT_FLOAT_EQ(deco->transform().localScale().x, 1.0f);
    EXPECT_FALSE(tapSoundPlaying());
}

// The argument of startFarm decides whether the two developer objects exist.
TEST(LevelUpTestObject, existsOnlyInDeveloperRuns) {
    FarmHarness h;
    h.confirmedTutorial(3, 0);
    h.startFarm(false);
    EXPECT_EQ(h.find("mouseDown levelup"), nullptr);
    EXPECT_EQ(h.find("devFreshStart"), nullptr);
}

// Factories, pens and wells come only from the grid; a developer's farm gets no extra ones beside it.
TEST(LevelUpTestObject, developerRunsPutNothingPlaceableOnTheFarm) {
    FarmHarness h;
    h.confirmedTutorial(3, 0);
    h.startFarm(true);
    h.tick(0.2f);
    // Proves that this is a developer farm; otherwise the empty searches below would hold for the
    // wrong reason.
    ASSERT_NE(h.find("mouseDown levelup"), nullptr);
    EXPECT_TRUE(h.findAll<NhamayControll>().empty());
    EXPECT_TRUE(h.findAll<ChuongController>().empty());
    EXPECT_TRUE(h.findAll<GiengController>().empty());
}

TEST(LevelUpTestObject, givesALevelAndTheTestBundle) {
    FarmHarness h;
    h.confirmedTutorial(3, 7, 0);
    h.startFarm(true);
    h.tick(1.2f);
    auto& p = h.prefs();
    auto& hub = h.hub();
    // The object may lie outside the view, so the camera is sent to it and given 0.6 seconds to
    // arrive before the tap.
    h.hub()._camView(h.find("mouseDown levelup")->transform().position());
    h.tick(0.6f);
    h.tap("mouseDown levelup");
    EXPECT_EQ(p.getLevel(), 4);
    EXPECT_TRUE(hub.dialog[5]->activeSelf());
    // Lower bounds, because levelling up may bring rewards of its own; the item counts below are
    // exact.
    EXPECT_GE(p.getCoin(), 1000 + 200);
    EXPECT_GE(p.getGem(), 50 + 4);
    for (int id = 0; id <= 19; ++id) EXPECT_EQ(p.getVpKho(id), 5) << id;
    for (int id : {hub.idCua, hub.idKeo, hub.idXeng, hub.idThuocno}) EXPECT_EQ(p.getVpKho(id), 10) << id;
}

// Follows the fresh start in two stages: first the values in the store one frame after the tap,
// then the rebuilt farm.
TEST(DeveloperFreshStart, leavesTheFarmAsAFinishedTutorialDoes) {
    FarmHarness h;
    h.startFarm(true);
    h.tick(1.2f);
    EXPECT_TRUE(h.prefs().checkHuongdan());
    h.tap("devFreshStart");
    h.frame();
    // Reads the raw keys, not the accessors, so the stored names themselves are pinned.
    auto& s = h.store();
    EXPECT_EQ(s.getInt("TutCompletd"), 1);
    EXPECT_EQ(s.getInt("huongdan"), 1);
    EXPECT_EQ(s.getInt("buochuongdan"), 0);
    EXPECT_EQ(s.getInt("thoathuongdan"), 0);
    EXPECT_EQ(s.getInt("level"), 1);
    EXPECT_EQ(s.getInt("vpkho0"), 3);
    // Gives the farm time to be built again; the checks below concern the new one, which is why
    // the hub is fetched afresh.
    h.tick(0.1f);
    // The farm was built again and did not grant a second time.
    EXPECT_EQ(h.prefs().getCoin(), 1000);
    EXPECT_TRUE(h.hub().mainCam->getComponent<TouchCamera>()->enabled());
    h.holdBack(0.05f);
    EXPECT_TRUE(h.hub().dialog[10]->activeSelf());
}

// Pans of the farm camera on a finished farm.
class CameraFreeze : public ::testing::Test {
protected:
    void SetUp() override {
        h.confirmedTutorial(4, 0);
        h.startFarm();
        h.tick(1.2f);
    }
    // Drags across the screen and reports whether the camera moved by more than 0.05 units. The
    // camera is not put back, so each call starts where the last one ended.
    bool pans() {
        lark::Vec3 before = h.hub().mainCam->transform().position();
        h.dragScreen({{500, 420}, {640, 420}, {780, 400}}, 0.3f);
        lark::Vec3 after = h.hub().mainCam->transform().position();
        return (after - before).length() > 0.05f;
    }
    FarmHarness h;
};

// Each flag is tried alone, to show that either one is enough to stop the camera. Both are static
// and not part of the farm object, so each is cleared before the next step, and the final pan
// shows that control returns.
TEST_F(CameraFreeze, panningWorksOnlyWhileNothingHoldsTheWorld) {
    EXPECT_TRUE(h.hub().mainCam->getComponent<TouchCamera>()->enabled());
    EXPECT_TRUE(pans());
    Until::showPanel = true;
    EXPECT_FALSE(pans());
    Until::showPanel = false;
    TouchCamera::checkCamFollow = true;
    EXPECT_FALSE(pans());
    TouchCamera::checkCamFollow = false;
    EXPECT_TRUE(pans());
}

TEST(CameraDuringTutorial, cannotBePanned) {
    FarmHarness h;
    h.startFarm();
    h.tick(1.2f);
    EXPECT_FALSE(h.hub().mainCam->getComponent<TouchCamera>()->enabled());
    lark::Vec3 before = h.hub().mainCam->transform().position();
    h.dragScreen({{500, 420}, {780, 400}}, 0.3f);
    // Compares exactly, without the tolerance used in pans(): with TouchCamera disabled the drag
    // must not shift the camera at all.
    EXPECT_EQ(h.hub().mainCam->transform().position(), before);
}

}  // namespace
}  // namespace lm
