#include <gtest/gtest.h>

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
    for (int i = 0; i < 30; ++i) engine.step(1.0f / 60);
    Vec3 end = GetParam().kind == Tween::Kind::Move    ? obj->transform().position()
               : GetParam().kind == Tween::Kind::Scale ? obj->transform().localScale()
                                                       : obj->transform().localPosition();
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
    engine.step(2.0f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(ref.isActive());
    EXPECT_EQ(engine.tweens().count(), 0u);
}

}  // namespace
