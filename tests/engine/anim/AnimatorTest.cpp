/*
 * Checks Animator's parameters, its state transitions and the effects bound to parameters, then
 * the bobbing of SkeletonAnimation. The tests build a small scene through Harness, change
 * parameters, let time pass with tick or frame, and read back the transform and the sprite's
 * colour. One rule runs through the effect tests: an effect takes back its own change when it
 * ends, is cleared or its object is disabled, and leaves other changes alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Harness.h"

using namespace lark;

namespace {

// One object with a sprite and an Animator. It stands at 1, 2 rather than the origin, so an effect
// that resets to zero instead of undoing its offset is caught.
struct AnimWorld {
    Harness h;
    GameObject* obj = nullptr;
    Animator* anim = nullptr;
    AnimWorld() {
        h.build([&](Scene& s) {
            obj = s.createObject("plot");
            obj->transform().setPosition({1, 2, 0});
            obj->addComponent<SpriteRenderer>("plot");
            anim = obj->addComponent<Animator>();
        });
    }
};

TEST(AnimatorTest, parametersKeepTheirValuesAndUnknownOnesReadAsDefaults) {
    AnimWorld w;
    struct Case {
        const char* name;
        bool value;
    } bools[] = {{"move", true}, {"put", false}, {"hiden", true}};
    // All are set before any is read, so a value that leaks into another name shows.
    for (auto c : bools) w.anim->setBool(c.name, c.value);
    for (auto c : bools) EXPECT_EQ(w.anim->getBool(c.name), c.value) << c.name;
    EXPECT_FALSE(w.anim->getBool("never set"));
    w.anim->setInteger("stage", 3);
    EXPECT_EQ(w.anim->getInteger("stage"), 3);
    EXPECT_EQ(w.anim->getInteger("never set"), 0);
    w.anim->setTrigger("trongcay");
    EXPECT_TRUE(w.anim->triggerSet("trongcay")) << "a trigger nobody consumes stays set";
    w.anim->resetTrigger("trongcay");
    EXPECT_FALSE(w.anim->triggerSet("trongcay"));
}

TEST(AnimatorTest, transitionsFollowTriggersBoolsAndIntegers) {
    AnimWorld w;
    Animator& a = *w.anim;
    a.addState("idle");
    a.addState("harvest", 0.5f, false);
    a.addState("walk");
    a.addState("ripe");
    a.addTransition({"idle", "harvest", "thuhoach"});
    // harvest is added as a one-shot of 0.5 s; once it has played, this leads back to idle with no
    // parameter involved.
    a.addExitTransition("harvest", "idle");
    a.addTransition({"", "walk", "run", Animator::Transition::When::BoolIs, true});
    a.addTransition({"walk", "idle", "run", Animator::Transition::When::BoolIs, false});
    // Taken only on an exact match: stage 3 leaves the state at idle, stage 4 moves it to ripe.
    a.addTransition({"idle", "ripe", "stage", Animator::Transition::When::IntIs, true, 4});
    EXPECT_EQ(a.currentStateName(), "idle") << "the first state is the start";

    a.setTrigger("thuhoach");
    // No tick comes between: setting the parameter must take the transition at once.
    EXPECT_EQ(a.currentStateName(), "harvest");
    EXPECT_FALSE(a.triggerSet("thuhoach")) << "consumed by the transition";
    w.h.tick(0.3f);
    EXPECT_EQ(a.currentStateName(), "harvest");
    // 0.3 s of 0.5 s played is 0.6; a further 0.3 s passes the end.
    EXPECT_NEAR(a.normalizedTime(), 0.6f, 0.05f);
    w.h.tick(0.3f);
    EXPECT_EQ(a.currentStateName(), "idle") << "a one-shot state returns once played";

    a.setBool("run", true);
    EXPECT_EQ(a.currentStateName(), "walk");
    a.setBool("run", false);
    EXPECT_EQ(a.currentStateName(), "idle");
    a.setInteger("stage", 3);
    EXPECT_EQ(a.currentStateName(), "idle");
    a.setInteger("stage", 4);
    EXPECT_EQ(a.currentStateName(), "ripe");
    // play needs no matching transition: ripe has none whose condition holds, as run is still
    // false.
    a.play("walk");
    EXPECT_EQ(a.currentStateName(), "walk");
}

struct EffectCase {
    const char* name;
    Effect effect;
    bool viaBool;
};

class Effects : public ::testing::TestWithParam<EffectCase> {};

// Every effect moves something while it runs and leaves the object exactly as it found it.
TEST_P(Effects, moveWhileRunningAndRestoreAfter) {
    AnimWorld w;
    const EffectCase& c = GetParam();
    w.anim->bind("fx", c.effect);
    Vec3 pos = w.obj->transform().localPosition(), scale = w.obj->transform().localScale();
    if (c.viaBool)
        w.anim->setBool("fx", true);
    else
        w.anim->setTrigger("fx");
    bool changed = false;
    // changed gathers over twelve frames, since an effect may pass through its rest position in a
    // single one.
    for (int i = 0; i < 12; ++i) {
        w.h.frame();
        auto* sr = w.obj->getComponent<SpriteRenderer>();
        changed |= !(w.obj->transform().localPosition() == pos) ||
                   !(w.obj->transform().localScale() == scale) || sr->color.a < 1;
    }
    EXPECT_TRUE(changed);
    // A trigger effect ends by itself; one held by a bool has to be cleared before the restore can
    // be checked.
    if (c.viaBool) w.anim->setBool("fx", false);
    w.h.tick(3);
    EXPECT_NEAR(w.obj->transform().localPosition().x, pos.x, 1e-4f);
    EXPECT_NEAR(w.obj->transform().localPosition().y, pos.y, 1e-4f);
    EXPECT_NEAR(w.obj->transform().localScale().x, scale.x, 1e-4f);
    EXPECT_NEAR(w.obj->getComponent<SpriteRenderer>()->color.a, 1, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Effects,
                         ::testing::Values(EffectCase{"bounceTrigger", Effect::Bounce, false},
                                           EffectCase{"bounceWhileTrue", Effect::Bounce, true},
                                           EffectCase{"shakeTrigger", Effect::Shake, false},
                                           EffectCase{"slideTrigger", Effect::Slide, false},
                                           EffectCase{"slideWhileTrue", Effect::Slide, true},
                                           EffectCase{"fadeTrigger", Effect::Fade, false},
                                           EffectCase{"fadeWhileTrue", Effect::Fade, true},
                                           EffectCase{"pulseWhileTrue", Effect::Pulse, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnimatorTest, aBoolSlideHoldsUntilCleared) {
    AnimWorld w;
    w.anim->bind("hiden", EffectSpec{Effect::Slide, 0.2f, 0, {0, -1}});
    w.anim->setBool("hiden", true);
    w.h.tick(1);
    // The starting y of 2 plus the offset of -1 gives 1, and it stays there while the bool is
    // true.
    EXPECT_NEAR(w.obj->transform().localPosition().y, 1, 1e-4f);
    w.anim->setBool("hiden", true);  // no change, no new slide
    w.h.tick(1);
    EXPECT_NEAR(w.obj->transform().localPosition().y, 1, 1e-4f);
    w.obj->transform().setLocalPosition({5, 1, 0});  // the game moves it meanwhile
    w.anim->setBool("hiden", false);
    w.h.tick(1);
    // Clearing takes the -1 back, so y goes from 1 to 2. Putting back a remembered position would
    // return x to 1 instead of 5.
    EXPECT_NEAR(w.obj->transform().localPosition().x, 5, 1e-4f);
    EXPECT_NEAR(w.obj->transform().localPosition().y, 2, 1e-4f) << "only the effect's own offset is undone";
}

// A fade scales each picture's own alpha: a half-clear shade comes back half-clear, not opaque.
TEST(AnimatorTest, aFadeBringsEachPictureBackToItsOwnAlpha) {
    AnimWorld w;
    // An alpha other than 1 is needed to tell a return to the picture's own value from a reset to
    // opaque.
    w.obj->getComponent<SpriteRenderer>()->color.a = 0.35f;
    w.anim->bind("hiden", EffectSpec{Effect::Fade, 0.2f, 0, {}});
    w.anim->setTrigger("hiden");
    w.h.tick(0.2f);
    EXPECT_NEAR(w.obj->getComponent<SpriteRenderer>()->color.a, 0, 0.02f);
    w.h.tick(0.4f);
    EXPECT_NEAR(w.obj->getComponent<SpriteRenderer>()->color.a, 0.35f, 1e-4f);
}

TEST(AnimatorTest, disablingMidEffectRestores) {
    AnimWorld w;
    w.anim->bind("thuhoach", Effect::Bounce);
    w.anim->setBool("thuhoach", true);
    w.h.tick(0.1f);
    // The bool is still true and no tick follows, so the restore has to happen within setActive
    // itself.
    w.obj->setActive(false);
    EXPECT_FLOAT_EQ(w.obj->transform().localScale().x, 1);
}

TEST(SkeletonAnimationTest, namesTheAnimationAndBobsAroundThePosition) {
    Harness h;
    GameObject* cow = nullptr;
    SkeletonAnimation* skel = nullptr;
    h.build([&](Scene& s) {
        cow = s.createObject("cow");
        cow->transform().setPosition({0, 1, 0});
        skel = cow->addComponent<SkeletonAnimation>();
    });
    EXPECT_EQ(skel->animationName(), "stand");
    // Both start outside the range the cow moves in, so the first frame replaces them.
    float lo = 10, hi = -10;
    for (int i = 0; i < 150; ++i) {
        h.frame();
        lo = std::min(lo, cow->transform().position().y);
        hi = std::max(hi, cow->transform().position().y);
    }
    // The bob only lifts: y stays at or above 1, and its peak lies between 1.01 and 1.1.
    EXPECT_GE(lo, 1 - 1e-4f);
    EXPECT_GT(hi, 1.01f);
    EXPECT_LT(hi, 1.1f) << "gentle";
    skel->setAnimation("eat");
    EXPECT_EQ(skel->animationName(), "eat");
    // 150 frames have passed, so 0 shows that a new animation starts from its beginning.
    EXPECT_FLOAT_EQ(skel->animationTime(), 0);
    cow->setActive(false);
    EXPECT_NEAR(cow->transform().position().y, 1, 1e-4f);
}

}  // namespace
