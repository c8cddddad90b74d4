/*
 * Checks 2D ray and point queries against small scenes whose right answers can be worked out by
 * hand. Scenes are created in a Harness build callback, which hands out the object pointers that
 * the tests compare with the query results. The ray tests share one fixture, rebuilt for each
 * test; the parameterised point tests build one object per case and ask both its collider and the
 * physics world.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "support/Harness.h"

using namespace lark;

namespace {

// A column of diamond-shaped grid cells on "ground" at y = 0, 1, 2 and a plot (Default layer) between two.
class RayWorld : public ::testing::Test {
protected:
    Harness h;
    GameObject* cells[3] = {};
    // A fatal failure here keeps the test body from running on cells that were not created. Cell i
    // covers y from i - 0.3 to i + 0.3, and the plot covers 0.4 to 0.6, in the gap between cell0
    // and cell1.
    void SetUp() override {
        int ground = LayerMask::nameToLayer("ground");
        ASSERT_GE(ground, 0);
        h.build([&](Scene& s) {
            for (int i = 0; i < 3; ++i) {
                cells[i] = s.createObject("cell" + std::to_string(i));
                cells[i]->setLayer(ground);
                cells[i]->transform().setPosition({0, static_cast<float>(i), 50});
                cells[i]->addComponent<PolygonCollider2D>(
                    std::vector<Vec2>{{0, -0.3f}, {0.4f, 0}, {0, 0.3f}, {-0.4f, 0}});
            }
            GameObject* plot = s.createObject("plot");
            plot->addComponent<BoxCollider2D>(Vec2{1, 0.2f});
            plot->transform().setPosition({0, 0.5f, 0});
        });
    }
};

struct RayCase {
    const char* name;
    Vec2 origin, direction;
    float distance;
    bool groundOnly;
    const char* expected;  // null: no hit
    float expectedDistance;
};

class Rays : public RayWorld, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Rays, findTheNearestColliderOnTheLayer) {
    const RayCase& c = GetParam();
    int mask = c.groundOnly ? LayerMask::getMask({"ground"}) : LayerMask::all;
    RaycastHit2D hit = Physics2D::raycast(c.origin, c.direction, c.distance, mask);
    // The streamed message is evaluated only when the check fails, so hit.collider is read only if
    // something was hit.
    if (!c.expected) {
        EXPECT_FALSE(hit) << "hit " << hit.collider->gameObject()->name();
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f);
}

// Distances run to the edge first met: from y = 0.4 the bottom of cell1 at 0.7 is 0.3 away, out of
// reach for 0.2. From 0.35 the plot's edge at 0.4 is 0.05 away. A start inside a cell gives 0, yet
// a zero direction misses although it starts at the centre of cell0. The direction {0, 10} still
// gives 0.7, so reach and distance do not scale with the vector's length.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rays,
    ::testing::Values(RayCase{"upIntoTheNextCell", {0, 0.4f}, {0, 1}, 1, true, "cell1", 0.3f},
                      RayCase{"tooShortToReach", {0, 0.4f}, {0, 1}, 0.2f, true, nullptr, 0},
                      RayCase{"startingInsideACell", {0.1f, 1.05f}, {0, 1}, 1, true, "cell1", 0},
                      RayCase{"otherLayersAreIgnored", {0, 0.35f}, {0, 1}, 1, true, "cell1", 0.35f},
                      RayCase{"allLayersSeeThePlotFirst", {0, 0.35f}, {0, 1}, 1, false, "plot", 0.05f},
                      RayCase{"directionNeedNotBeUnitLength", {0, -1}, {0, 10}, 1, true, "cell0", 0.7f},
                      RayCase{"missingSideways", {1, 0}, {1, 0}, 5, true, nullptr, 0},
                      RayCase{"zeroDirectionHitsNothing", {0, 0}, {0, 0}, 1, true, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RayWorld, aDisabledCellIsSeenThrough) {
    // an occupied cell switches its collider off, so the ray finds the next free one
    cells[1]->getComponent<Collider2D>()->setEnabled(false);
    // The reach of 3 ends at y = 3.4, past the bottom of cell2 at 1.7; a reach of 1 would stop
    // short of it.
    RaycastHit2D hit = Physics2D::raycast({0, 0.4f}, {0, 1}, 3, LayerMask::getMask({"ground"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject(), cells[2]);
}

TEST_F(RayWorld, aMovedCellIsFoundWhereItIsNow) {
    // The move comes after the build, so the query must use the current transform. The cell's
    // bottom is now at 4.7, 0.2 above the ray's origin.
    cells[2]->transform().setPosition({5, 5, 50});
    RaycastHit2D hit = Physics2D::raycast({5, 4.5f}, {0, 1}, 1, LayerMask::getMask({"ground"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject(), cells[2]);
}

TEST(LayerMaskTest, namesAndMasks) {
    EXPECT_EQ(LayerMask::nameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::nameToLayer("ground"), 8);
    EXPECT_EQ(LayerMask::nameToLayer("no such layer"), -1);
    EXPECT_EQ(LayerMask::getMask({"Default", "ground"}), (1 << 0) | (1 << 8));
    // An unknown name looks up as -1, which is no valid shift count, so getMask has to leave it
    // out.
    EXPECT_EQ(LayerMask::getMask({"no such layer"}), 0);
    EXPECT_TRUE(LayerMask::addLayer(9, "animals"));
    EXPECT_EQ(LayerMask::nameToLayer("animals"), 9);
    EXPECT_FALSE(LayerMask::addLayer(8, "other")) << "a named layer keeps its name";
    EXPECT_FALSE(LayerMask::addLayer(40, "far"));
}

struct PointCase {
    const char* name;
    std::function<void(GameObject&)> shape;
    Vec3 position, scale;
    float rotation;
    Vec2 point;
    bool inside;
};

class PointQueries : public ::testing::TestWithParam<PointCase> {};

TEST_P(PointQueries, agreeWithTheShape) {
    const PointCase& c = GetParam();
    Harness h;
    GameObject* obj = nullptr;
    h.build([&](Scene& s) {
        obj = s.createObject("obj");
        obj->transform().setPosition(c.position);
        obj->transform().setLocalScale(c.scale);
        obj->transform().setLocalRotation(c.rotation);
        c.shape(*obj);
    });
    Collider2D* col = obj->getComponent<Collider2D>();
    EXPECT_EQ(col->overlapPoint(c.point), c.inside);
    EXPECT_EQ(Physics2D::overlapPoint(c.point) == col, c.inside);
}

// The returned closure runs after this call has ended, so it must hold size and offset by copy.
auto box = [](Vec2 size, Vec2 offset = {}) {
    return [=](GameObject& g) { g.addComponent<BoxCollider2D>(size)->offset = offset; };
};
auto circle = [](float r) { return [=](GameObject& g) { g.addComponent<CircleCollider2D>(r); }; };
auto triangle = [](GameObject& g) {
    g.addComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}});
};

// Points are chosen so that a skipped transform step changes the answer. {1.9, 0.9} is inside only
// once the half extents 1 and 0.5 are doubled. {1.4, 1.4} lies 0.57 from the circle's centre,
// outside the radius 0.5 but inside its bounding square. A scale of {1, 3} makes the radius 1.5,
// which covers 1.4. Mirroring reverses the triangle's winding, and it must still catch points.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointQueries,
    ::testing::Values(
        PointCase{"boxCentre", box({2, 1}), {3, 3, 0}, {1, 1, 1}, 0, {3, 3}, true},
        PointCase{"boxOutsideItsHeight", box({2, 1}), {3, 3, 0}, {1, 1, 1}, 0, {3, 3.6f}, false},
        PointCase{"boxScaled", box({2, 1}), {0, 0, 0}, {2, 2, 1}, 0, {1.9f, 0.9f}, true},
        PointCase{"boxRotated", box({2, 0.2f}), {0, 0, 0}, {1, 1, 1}, 90, {0, 0.9f}, true},
        PointCase{"boxRotatedMisses", box({2, 0.2f}), {0, 0, 0}, {1, 1, 1}, 90, {0.9f, 0}, false},
        PointCase{"boxOffset", box({1, 1}, {2, 0}), {0, 0, 0}, {1, 1, 1}, 0, {2.4f, 0}, true},
        PointCase{"boxOffsetLeavesCentre", box({1, 1}, {2, 0}), {0, 0, 0}, {1, 1, 1}, 0, {0, 0}, false},
        PointCase{"circleEdge", circle(0.5f), {1, 1, 0}, {1, 1, 1}, 0, {1.45f, 1}, true},
        PointCase{"circleOutside", circle(0.5f), {1, 1, 0}, {1, 1, 1}, 0, {1.4f, 1.4f}, false},
        PointCase{"circleTakesTheLargerScale", circle(0.5f), {0, 0, 0}, {1, 3, 1}, 0, {0, 1.4f}, true},
        PointCase{"triangleInside", triangle, {0, 0, 0}, {1, 1, 1}, 0, {0.2f, 0.2f}, true},
        PointCase{"triangleBeyondTheSlope", triangle, {0, 0, 0}, {1, 1, 1}, 0, {0.6f, 0.6f}, false},
        PointCase{"triangleMirrored", triangle, {0, 0, 0}, {-1, 1, 1}, 0, {-0.2f, 0.2f}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PointQueriesTest, nearestFirstAndLargePolygonsSplit) {
    Harness h;
    GameObject *back = nullptr, *front = nullptr;
    h.build([&](Scene& s) {
        back = s.createObject("back");
        back->transform().setPosition({0, 0, 5});
        // a 12-sided piece is more than Box2D takes at once
        std::vector<Vec2> ring;
        // 0.5236 radians is about 30 degrees, so twelve steps close a ring of radius 1.
        for (int i = 0; i < 12; ++i) ring.push_back({std::cos(i * 0.5236f), std::sin(i * 0.5236f)});
        back->addComponent<PolygonCollider2D>(ring);
        front = s.createObject("front");
        front->transform().setPosition({0, 0, -1});
        front->addComponent<BoxCollider2D>(Vec2{0.5f, 0.5f});
    });
    auto all = Physics2D::overlapPointAll({0.1f, 0});
    // The size shows that back counts once, however many pieces its ring becomes. As back was
    // created first, creation order cannot explain front leading; its smaller z does.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->gameObject(), front);
    EXPECT_EQ(Physics2D::overlapPoint({0.9f, 0.1f})->gameObject(), back)
        << "a point in a far slice of the ring";
    EXPECT_EQ(Physics2D::overlapPoint({5, 5}), nullptr);
}

TEST(PointQueriesTest, degeneratePolygonsNeverCatchPoints) {
    Harness h;
    h.build([&](Scene& s) {
        GameObject* g = s.createObject("line");
        g->addComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}});
        g->addComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {0, 0}});
    });
    // Box2D would stand a 1 x 1 box in for a degenerate piece
    EXPECT_EQ(Physics2D::overlapPoint({0.5f, 0.5f}), nullptr);
    // A 1 x 1 box around the origin reaches 0.5 each way, so the point above is just its corner,
    // while this one is well inside.
    EXPECT_EQ(Physics2D::overlapPoint({0.2f, -0.3f}), nullptr);
}

}  // namespace
