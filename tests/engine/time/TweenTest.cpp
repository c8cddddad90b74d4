/*
 * Steps an Engine by chosen amounts and checks where tweens put their objects, that they complete
 * once, and that they end with their object. One table runs the kinds of tween against the same
 * target, the other runs one linear tween at different frame lengths and compares it with the
 * position worked out from the time passed. Completion is counted in callbacks that write to
 * locals of the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/time/Tween.h"

using namespace lark;

namespace {

struct TweenCase {
    const char* name;
    Tween::Kind kind;
    Ease ease;
};

class Tweens : public ::testing::TestWithParam<TweenCase> {};

TEST_P(Tweens, reachTheirTargetExactlyAndCompleteOnce) {
    Engine engine;
    GameObject* parent = engine.scene().createObject("parent");
    // The parent's offset makes world and local position differ. A Move that wrote its target as a
    // local position would end at (5, -1, 0) in the world and miss.
    parent->transform().setLocalPosition({1, 1, 0});
    GameObject* obj = engine.scene().createObject("obj", parent);
    Vec3 target{4, -2, 0};
    int completed = 0;
    Tween::Ref ref;
    switch (GetParam().kind) {
        case Tween::Kind::Move:
            ref = Tween::move(*obj, target, 0.5f, GetParam().ease);
            break;
        case Tween::Kind::LocalMove:
            ref = Tween::moveLocal(*obj, target, 0.5f, GetParam().ease);
            break;
        case Tween::Kind::Scale:
            ref = Tween::scale(*obj, target, 0.5f, GetParam().ease);
            break;
    }
    ref.onComplete([&] { ++completed; });
    engine.step(0.25f);
    Vec3 half = GetParam().kind == Tween::Kind::Move    ? obj->transform().position()
                : GetParam().kind == Tween::Kind::Scale ? obj->transform().localScale()
                                                        : obj->transform().localPosition();
    EXPECT_NE(half, target);
    // These 30 frames add 0.5 s to the 0.25 s already passed, well beyond the tween's 0.5 s, so a
    // second completion would be counted too.
    for (int i = 0; i < 30; ++i) engine.step(1.0f / 60);
    Vec3 end = GetParam().kind == Tween::Kind::Move    ? obj->transform().position()
               : GetParam().kind == Tween::Kind::Scale ? obj->transform().localScale()
                                                       : obj->transform().localPosition();
    // Compared exactly, not within a tolerance: the last frame must set the target itself and not
    // a value close to it.
    EXPECT_EQ(end, target);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(ref.isActive());
}

INSTANTIATE_TEST_SUITE_P(Kinds, Tweens,
                         ::testing::Values(TweenCase{"moveLinear", Tween::Kind::Move, Ease::Linear},
                                           TweenCase{"moveSmooth", Tween::Kind::Move, Ease::OutQuad},
                                           TweenCase{"localMove", Tween::Kind::LocalMove, Ease::InOutQuad},
                                           TweenCase{"scale", Tween::Kind::Scale, Ease::OutQuad}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tween, linearHalfwayIsTheMidpointAndSmoothIsAhead) {
    Engine engine;
    GameObject* a = engine.scene().createObject("a");
    GameObject* b = engine.scene().createObject("b");
    Tween::move(*a, {10, 0, 0}, 1.0f, Ease::Linear);
    // No ease is given, so this one shows the default, which must be past the linear midpoint of 5
    // halfway through.
    Tween::move(*b, {10, 0, 0}, 1.0f);
    engine.step(0.5f);
    EXPECT_NEAR(a->transform().position().x, 5, 1e-4);
    EXPECT_GT(b->transform().position().x, 5.5f);
}

TEST(Tween, diesWithItsObject) {
    Engine engine;
    GameObject* a = engine.scene().createObject("a");
    bool completed = false;
    auto ref = Tween::move(*a, {10, 0, 0}, 1.0f).onComplete([&] { completed = true; });
    engine.step(0.1f);
    destroy(a);
    engine.step(0.1f);
    // Passes the tween's full length of 1 s, so a tween that had outlived its object would
    // complete here.
    engine.step(2.0f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(ref.isActive());
    EXPECT_EQ(engine.tweens().count(), 0u);
}

// A tween follows time, not frames: at the calm pace of a farm left alone, or with uneven frames, it is where
// the same time puts it at 60 frames a second, and it ends in the first frame past its delay and length.
struct Pace {
    const char* name;
    std::vector<float> frames;  // repeated until the tween ends
    float delay;
};

class TweenPaces : public ::testing::TestWithParam<Pace> {};

TEST_P(TweenPaces, followTheTimeThatPassed) {
    const Pace& pace = GetParam();
    Engine engine;
    GameObject* obj = engine.scene().createObject("obj");
    // 0.53 s is 31.8 frames at 1/60 and 6.36 at 1/12.
    const float length = 0.53f;  // off every pace's frame boundary
    int completed = 0;
    double endedAt = -1, t = 0;
    Tween::move(*obj, {10, 0, 0}, length, Ease::Linear).setDelay(pace.delay).onComplete([&] {
        ++completed;
        endedAt = t;
    });
    for (std::size_t i = 0; t < 2; ++i) {
        float dt = pace.frames[i % pace.frames.size()];
        // The clock moves before the step, so that the callback, which runs inside step, records
        // the time at the end of its frame.
        t += dt;
        engine.step(dt);
        // With a delay of 0.21, at t = 0.475 this is 10 * 0.265 / 0.53 = 5. The clamp holds it at
        // 0 during the delay and at 10 after the end.
        double expected = 10 * std::clamp((t - pace.delay) / length, 0.0, 1.0);
        ASSERT_NEAR(obj->transform().position().x, expected, 1e-3) << "at " << t << " s";
        if (t < pace.delay + length - 1e-4) {
            ASSERT_EQ(completed, 0) << "ended early, at " << t << " s";
        }
    }
    EXPECT_EQ(completed, 1);
    float longest = *std::max_element(pace.frames.begin(), pace.frames.end());
    EXPECT_GE(endedAt, pace.delay + length - 1e-4);
    // The end is noticed only when a frame is stepped, so it may come late by less than the
    // longest frame of the pace.
    EXPECT_LT(endedAt, pace.delay + length + longest);
}

// In the last pace the delay of 0.12 ends inside the second frame, which runs from 0.05 to 0.15.
// The 0.03 s left over must already count, putting x near 0.57.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenPaces,
    ::testing::Values(Pace{"sixtyAFrame", {1.0f / 60}, 0}, Pace{"calm", {1.0f / 12}, 0},
                      Pace{"sixtyAFrameDelayed", {1.0f / 60}, 0.21f}, Pace{"calmDelayed", {1.0f / 12}, 0.21f},
                      Pace{"unevenDelayed", {1.0f / 60, 1.0f / 12, 0.1f, 1.0f / 60}, 0.21f},
                      Pace{"delayEndingInALongFrame", {0.05f, 0.1f}, 0.12f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
