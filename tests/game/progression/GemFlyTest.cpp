/*
 * Checks the flight of a collected item to a display element: half a second at rest, then along
 * precomputed curve points, until the flying component is gone. The Flight fixture builds a bare
 * scene whose target can drift and follows one GemFly frame by frame; the last test lets the
 * farm's hub spawn the flights and looks at their targets and at the warehouse animation. A
 * lark::Handle turns false once its component is destroyed, and that is how the tests notice an
 * arrival.
 */
#include "game/progression/GemFly.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "game/core/FarmHarness.h"
#include "support/Harness.h"

namespace lm {
namespace {

// Moves its object steadily, as a display element does while the camera glides.
struct Drift : lark::Behaviour {
    lark::Vec2 velocity;
    void update() override {
        lark::Vec3 p = transform().position();
        float dt = lark::Time::deltaTime();
        transform().setPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
    }
};

class Flight : public ::testing::Test {
protected:
    // Lays out the three points that shape the curve: the item at the origin, the bend at (1, -3)
    // and the target at (6, 3). The GemFly is filled in within the build callback, before a test
    // runs the first frame.
    void launch(const std::string& tag, lark::Vec2 targetVelocity, int points = 20) {
        h.addCamera({0, 0}, 5);
        h.build([&](lark::Scene& s) {
            target = s.createObject("target");
            target->transform().setPosition({6, 3, 0});
            target->addComponent<Drift>()->velocity = targetVelocity;
            lark::GameObject* root = s.createObject("popup");
            lark::GameObject* bottom = s.createObject("bottom", root);
            bottom->transform().setLocalPosition({1, -3, 0});
            lark::GameObject* slot = s.createObject("slot", root);
            slot->setTag(tag);
            pic = s.createObject("pic", slot);
            pic->addComponent<lark::SpriteRenderer>("hud.exp", "move", 60);
            fly = slot->addComponent<GemFly>();
            fly->numberPointsGem = points;
            fly->speed = 2;
            fly->objGem = pic;
            fly->pointerBottom = bottom;
            fly->pointerGem = target;
            fly->checkVP = true;
        });
    }
    lark::Harness h;
    lark::GameObject* target = nullptr;
    lark::GameObject* pic = nullptr;
    GemFly* fly = nullptr;
};

// Twenty points lie at 1/20, 2/20 and so on up to 20/20 of the curve. Index 0 is therefore already
// 0.05 along the way, and index 19 is the target itself.
TEST_F(Flight, curveRunsFromOneNthOfTheWayToTheTargetItself) {
    launch("exp", {0, 0});
    h.frame();
    ASSERT_EQ(fly->positionGem.size(), 20u);
    lark::Vec3 first = GemFly::curvePoint({0, 0, 0}, {1, -3, 0}, {6, 3, 0}, 0.05f);
    EXPECT_NEAR(fly->positionGem[0].x, first.x, 1e-5);
    EXPECT_NEAR(fly->positionGem[0].y, first.y, 1e-5);
    EXPECT_NEAR(fly->positionGem[19].x, 6, 1e-5);
    EXPECT_NEAR(fly->positionGem[19].y, 3, 1e-5);
    EXPECT_EQ(fly->positionGem[7].z, 0);
}

TEST_F(Flight, waitsHalfASecondThenLandsOnItsMovingTarget) {
    // Drifting 0.35 a second, the target passes x = 6.2 after about 0.57 seconds, so a flight
    // aimed at its first position would miss.
    launch("exp", {0.35f, -0.2f});
    lark::Handle<GemFly> alive = fly;
    lark::Vec3 start = pic->transform().position();
    h.tick(0.45f);
    EXPECT_EQ(pic->transform().position(), start);
    EXPECT_FALSE(fly->isRun);

    int lastIndex = 0;
    bool sawCanvasAtFifteen = false;
    float lastScale = 1;
    lark::Vec3 gemAt, targetAt;
    // Eight seconds of frames at most, so that a flight which never lands fails below and does not
    // loop for ever.
    for (int frame = 0; frame < 60 * 8 && alive; ++frame) {
        // Read before the frame, because the landing frame removes the item; after the loop these
        // are the last positions before arrival.
        gemAt = pic->transform().position();
        targetAt = target->transform().position();
        h.frame();
        // fly and pic are plain pointers and must not be touched once the flight has ended.
        if (!alive) break;
        // The index never goes back and rises by at most one a frame, so no point of the curve is
        // skipped.
        ASSERT_LE(fly->indexArrayGem - lastIndex, 1);
        ASSERT_GE(fly->indexArrayGem, lastIndex);
        lastIndex = fly->indexArrayGem;
        auto* sprite = pic->getComponent<lark::SpriteRenderer>();
        if (lastIndex < 15) {
            EXPECT_EQ(sprite->sortingLayerName, "move");
        }
        if (lastIndex >= 15 && sprite->sortingLayerName == "Canvas") {
            sawCanvasAtFifteen = true;
            EXPECT_EQ(sprite->sortingOrder, 17);
        }
        lastScale = pic->transform().localScale().x;
    }
    EXPECT_FALSE(alive) << "the flight never arrived";
    EXPECT_EQ(lastIndex, 19);
    EXPECT_TRUE(sawCanvasAtFifteen);
    EXPECT_LT(lastScale, 1.0f);
    EXPECT_GE(lastScale, 0.0f);
    // Compared in x and y only, against where the target is by then.
    EXPECT_LT((gemAt.xy() - targetAt.xy()).length(), 0.02f);
    // The target really moved during the flight.
    EXPECT_GT(targetAt.x, 6.2f);
}

TEST_F(Flight, speedsUpByThreeEveryFifthOfASecond) {
    // With 200 points the flight is still under way when the speed is read the second time.
    launch("itemvp", {0, 0}, 200);
    h.tick(0.55f);
    ASSERT_TRUE(fly->isRun);
    float base = fly->speed;
    // Three steps of 0.2 seconds fit into 0.61, each adding 3, hence the 9.
    h.tick(0.61f);
    EXPECT_NEAR(fly->speed, base + 9, 1e-4);
}

TEST(FlightToTheWarehouse, playsTheReceivingAnimationUnlessTheSpawnerChoseTheTarget) {
    test::FarmHarness h;
    h.confirmedTutorial(4, 0);
    h.startFarm();
    h.tick(1.2f);
    auto& hub = h.hub();
    lark::Animator* kho = hub.animNhakho.get();

    // Here the caller names the target itself, so the arrival must leave the warehouse's addsp
    // trigger unset.
    hub.sinhvatphamnhan(h.find("nhakho")->transform().position(), "pill", hub.posKho);
    lark::Handle<GemFly> given = h.find("objThuhoach")->child(0)->getComponent<GemFly>();
    ASSERT_TRUE(given);
    EXPECT_EQ(given->pointerGem.get(), hub.posKho.get());
    for (int i = 0; i < 60 * 5 && given; ++i) h.frame();
    EXPECT_FALSE(given);
    EXPECT_FALSE(kho->triggerSet("addsp"));
    // Both popups are looked up by the name objThuhoach, so the first should be gone before the
    // second is spawned.
    h.tick(5.1f);

    // This popup carries two flights, the item to the warehouse and the experience to its display,
    // and the item's arrival sets the trigger.
    hub._sinhObjThuhoach(h.find("nhakho"), 1, "nhamay");
    lark::GameObject* popup = h.find("objThuhoach");
    lark::Handle<GemFly> item = popup->child(0)->getComponent<GemFly>();
    lark::Handle<GemFly> exp = popup->child(1)->getComponent<GemFly>();
    EXPECT_EQ(item->pointerGem.get(), hub.posKho.get());
    EXPECT_EQ(exp->pointerGem.get(), hub.posExp.get());
    for (int i = 0; i < 60 * 5 && (item || exp); ++i) h.frame();
    EXPECT_FALSE(item);
    EXPECT_FALSE(exp);
    EXPECT_TRUE(kho->triggerSet("addsp"));
}

}  // namespace
}  // namespace lm
