#include <gtest/gtest.h>

#include <string>

#include "engine/render/PictureSizes.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Harness.h"

using namespace lark;

namespace {

TEST(SortingLayerTest, layersRankBackToFront) {
    struct Case {
        const char* name;
        int rank;
    } cases[] = {{"Default", 0}, {"move", 1}, {"UI", 2}, {"Canvas", 3}, {"no such layer", 0}, {"", 0}};
    // An unknown name ranks 0 just as Default does, so only exists can tell the two apart.
    for (auto c : cases) EXPECT_EQ(SortingLayer::rank(c.name), c.rank) << c.name;
    EXPECT_FALSE(SortingLayer::exists("Move")) << "names are case sensitive";
}

class SpriteModelTest : public ::testing::Test {
protected:
    // The lookup is shared by all tests, so it is removed even when one fails.
    void TearDown() override { PictureSizes::setLookup(nullptr); }
};

TEST_F(SpriteModelTest, sizeComesFromThePictureUnlessSetAndBoundsFollowTheTransform) {
    PictureSizes::setLookup([](const std::string& name) {
        return name == "plot" ? Vec2{1.6f, 1} : Vec2{1, 1};
    });
    Harness h;
    SpriteRenderer* sr = nullptr;
    h.build([&](Scene& s) {
        GameObject* g = s.createObject("plot");
        g->transform().setPosition({2, 3, 0});
        g->transform().setLocalScale({-2, 1, 1});
        sr = g->addComponent<SpriteRenderer>("plot", "move", 4);
    });
    EXPECT_EQ(sr->drawSize(), (Vec2{1.6f, 1}));
    EXPECT_EQ(sr->sortingLayerRank(), 1);
    // The scale of -2 on a width of 1.6 gives 3.2; drawSize above stays unscaled.
    EXPECT_NEAR(sr->boundsSize().x, 3.2f, 1e-5f) << "a mirrored sprite has a positive size";
    EXPECT_EQ(sr->boundsCenter(), (Vec2{2, 3}));
    sr->gameObject()->transform().setLocalRotation(90);
    // A quarter turn swaps the sides, within rounding.
    EXPECT_NEAR(sr->boundsSize().x, 1, 1e-4f);
    EXPECT_NEAR(sr->boundsSize().y, 3.2f, 1e-4f);
    sr->size = Vec2{0.5f, 0.5f};
    EXPECT_EQ(sr->drawSize(), (Vec2{0.5f, 0.5f}));
    PictureSizes::setLookup(nullptr);
    // A set size would win over the lookup, so it must go first.
    sr->size.reset();
    EXPECT_EQ(sr->drawSize(), (Vec2{1, 1})) << "without a picture library every picture is 1 x 1";
}

}  // namespace
