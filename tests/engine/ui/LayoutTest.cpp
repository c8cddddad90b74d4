/*
 * Exercises canvas layout: anchored placement, the canvas following its camera, draw order, grid
 * cells, native picture size and the harness's own lookups. Most tests start from CanvasWorld,
 * which owns a harness with an off-centre camera and one canvas, and hang Image elements under
 * that canvas through add(). They then run a frame or call layout() directly and compare the
 * resulting rectangles in screen, world or grid space. Screen size and the picture lookup are set
 * through static calls, not through the world object.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/PictureSizes.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"
#include "support/Harness.h"

using namespace lark;

namespace {

struct CanvasWorld {
    Harness h;
    GameObject* canvas = nullptr;
    GameObject* cam = nullptr;
    CanvasWorld() {
        // The camera sits away from the origin so that a canvas which failed to follow it would
        // give wrong world positions.
        cam = h.addCamera({3, -2}, 5);
        h.build([&](Scene& s) {
            canvas = s.createObject("Canvas");
            canvas->addComponent<Canvas>();
        });
    }
    // A null parent means the canvas itself. Both anchors and the pivot take the same point, so
    // size is the element's real size and pos is the offset between that point on the parent and
    // the same point on the element.
    GameObject* add(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
        GameObject* g = nullptr;
        h.build([&](Scene& s) {
            g = s.createObject(name, parent ? parent : canvas);
            auto& rt = RectTransform::of(*g);
            rt.setAnchors(anchor, anchor);
            rt.pivot = anchor;
            rt.sizeDelta = size;
            rt.setAnchoredPosition(pos);
            g->addComponent<Image>();
        });
        return g;
    }
};

struct AnchorCase {
    const char* name;
    Vec2 anchor, pos;
    Vec2 screenCorner;  // expected screen point of the rect's anchor-side corner, in pixels
    float widerX;       // the same on a 1920 x 720 window
};

class Anchors : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(Anchors, holdTheirCornerWhenTheWindowChanges) {
    const AnchorCase& c = GetParam();
    CanvasWorld w;
    GameObject* g = w.add("coins", nullptr, c.anchor, c.pos, {100, 40});
    w.h.frame();
    auto corner = [&] {
        Rect r = RectTransform::of(*g).screenRect();
        // Anchor y counts upwards while screen y counts downwards, hence 1 - y. An anchor of (1,
        // 1) gives the right edge and r.y, the top edge.
        return Vec2{r.x + r.width * c.anchor.x, r.y + r.height * (1 - c.anchor.y)};
    };
    EXPECT_NEAR(corner().x, c.screenCorner.x, 0.01f);
    EXPECT_NEAR(corner().y, c.screenCorner.y, 0.01f);
    // Only the width differs from the 1280 x 720 the first expectations assume, so y must stay put
    // while x follows its anchor: the centre moves from 640 to 960.
    Screen::setSize(1920, 720);
    w.h.frame();
    EXPECT_NEAR(corner().x, c.widerX, 0.01f);
    EXPECT_NEAR(corner().y, c.screenCorner.y, 0.01f);
}

// Expected corners are the anchor point plus the offset with y flipped. For topRight that is 1280
// - 20 = 1260, then 1920 - 20 = 1900; for bottomCentre y is 720 - 30 = 690.
INSTANTIATE_TEST_SUITE_P(Cases, Anchors,
                         ::testing::Values(AnchorCase{"topLeft", {0, 1}, {20, -10}, {20, 10}, 20},
                                           AnchorCase{"topRight", {1, 1}, {-20, -10}, {1260, 10}, 1900},
                                           AnchorCase{"bottomCentre", {0.5f, 0}, {0, 30}, {640, 690}, 960},
                                           AnchorCase{"centre", {0.5f, 0.5f}, {0, 0}, {640, 360}, 960}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasTest, aScreenCanvasFollowsTheCameraSoElementsSitOverTheirWorldPoint) {
    CanvasWorld w;
    GameObject* g = w.add("slot", nullptr, {0.5f, 0.5f}, {72 * 720 / 720.0f, 0}, {50, 50});
    w.h.frame();
    // 72 reference pixels right of the centre is one world unit at size 5 on a 720 high view
    Vec2 world = RectTransform::of(*g).worldCenter();
    EXPECT_NEAR(world.x, 3 + 1, 1e-3f);
    EXPECT_NEAR(world.y, -2, 1e-3f);
    // Halving the size doubles the scale to 720 / 5 = 144 pixels a unit, so the same 72 pixels now
    // span 0.5 units from a camera at x 0.
    w.cam->getComponent<Camera>()->orthographicSize = 2.5f;
    w.cam->transform().setPosition({0, 0, -40});
    w.h.frame();
    EXPECT_NEAR(RectTransform::of(*g).worldCenter().x, 0.5f, 1e-3f);
    EXPECT_NEAR(RectTransform::of(*g).screenCenter().x, 640 + 72, 1e-2f) << "the screen spot does not move";
}

TEST(CanvasTest, drawOrderIsBackToFrontAndSkipsHiddenOnes) {
    CanvasWorld w;
    GameObject* a = w.add("a", nullptr, {0.5f, 0.5f}, {}, {10, 10});
    GameObject* b = w.add("b", nullptr, {0.5f, 0.5f}, {}, {10, 10});
    // c is created after b but under a, so it must be drawn straight after its parent and before
    // b, which shows that hierarchy outranks creation order.
    GameObject* c = w.add("c", a, {0.5f, 0.5f}, {}, {10, 10});
    GameObject* d = w.add("d", nullptr, {0.5f, 0.5f}, {}, {10, 10});
    d->setActive(false);
    auto order = UiRaycaster::drawOrder();
    std::vector<std::string> names;
    for (auto* g : order) names.push_back(g->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "b"}));
    b->addComponent<CanvasGroup>()->alpha = 0.5f;
    b->getComponent<Image>()->color = {1, 1, 1, 0.8f};
    // The group's alpha multiplies the image's own: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(b->getComponent<Image>()->effectiveColor().a, 0.4f);
    (void)c;
}

TEST(GridLayoutTest, laysCellsRowByRowAndReportsItsSize) {
    CanvasWorld w;
    // Five columns take 3 + 5 * 85 + 4 * 5 = 448 of the 455 units; a sixth would need 538.
    GameObject* grid = w.add("grid", nullptr, {0.5f, 0.5f}, {}, {455, 335});
    GridLayout* layout = nullptr;
    w.h.build([&](Scene&) {
        layout = grid->addComponent<GridLayout>();
        layout->cellSize = {85, 100};
        layout->spacing = {5, 7};
        layout->paddingLeft = 3;
        layout->paddingTop = 4;
    });
    // Seven cells fill one row of five and start a second with two. Their 1 x 1 size is a dummy
    // that the layout has to replace with cellSize.
    for (int i = 0; i < 7; ++i) w.add("cell" + std::to_string(i), grid, {0.5f, 0.5f}, {}, {1, 1});
    layout->layout();
    EXPECT_EQ(layout->columns(), 5);
    Rect gridRect = RectTransform::of(*grid).rect();
    struct Case {
        int index;
        // Measured from the grid's top left corner with y negative downwards. Cell 5 opens the
        // second row, one step of 100 + 7 lower: -4 - 107 - 50 = -161.
        Vec2 centre;  // in the grid's own space
    } cases[] = {{0, {3 + 42.5f, -4 - 50}}, {4, {3 + 4 * 90 + 42.5f, -54}}, {5, {3 + 42.5f, -4 - 107 - 50}}};
    for (auto c : cases) {
        GameObject* cell = grid->child(c.index);
        Vec2 local = grid->transform().inverseTransformPoint(RectTransform::of(*cell).worldCenter());
        EXPECT_NEAR(local.x - gridRect.x, c.centre.x, 0.01f) << c.index;
        // The rect's y is its bottom edge, so adding the height gives the top edge that the rows
        // are counted from.
        EXPECT_NEAR(local.y - (gridRect.y + gridRect.height), c.centre.y, 0.01f) << c.index;
        EXPECT_EQ(RectTransform::of(*cell).size(), (Vec2{85, 100}));
    }
    EXPECT_NEAR(layout->preferredSize().x, 3 + 5 * 85 + 4 * 5, 1e-3f);
    EXPECT_NEAR(layout->preferredSize().y, 4 + 2 * 100 + 7, 1e-3f);
    // With child 1 off, child 2 moves into the second slot, whose centre is at 3 + 90 + 42.5 =
    // 135.5.
    grid->child(1)->setActive(false);
    layout->layout();
    Vec2 moved = grid->transform().inverseTransformPoint(RectTransform::of(*grid->child(2)).worldCenter());
    EXPECT_NEAR(moved.x - gridRect.x, 3 + 90 + 42.5f, 0.01f) << "an inactive child leaves no hole";
}

TEST(ImageTest, nativeSizeIsThePictureAtAHundredPixelsAUnit) {
    // The lookup answers in world units, so 0.4 x 0.5 becomes 40 x 50 pixels.
    PictureSizes::setLookup([](const std::string& n) { return n == "coin" ? Vec2{0.4f, 0.5f} : Vec2{1, 1}; });
    CanvasWorld w;
    GameObject* g = w.add("icon", nullptr, {0.5f, 0.5f}, {}, {10, 10});
    auto* img = g->getComponent<Image>();
    img->picture = "coin";
    img->setNativeSize();
    EXPECT_EQ(RectTransform::of(*g).size(), (Vec2{40, 50}));
    img->setFillAmount(1.7f);
    EXPECT_FLOAT_EQ(img->fillAmount, 1);
    img->setFillAmount(-1);
    EXPECT_FLOAT_EQ(img->fillAmount, 0);
    // The lookup is static and outlives this world, so it is cleared here to keep it from leaking
    // into later tests.
    PictureSizes::setLookup(nullptr);
}

TEST(HarnessTest, findsObjectsAndReadsTheirText) {
    CanvasWorld w;
    GameObject* label = w.add("coins", nullptr, {0.5f, 0.5f}, {}, {100, 40});
    w.h.build([&](Scene& s) {
        GameObject* t = s.createObject("value", label);
        t->addComponent<Text>("120");
        label->setTag("hud");
    });
    EXPECT_EQ(w.h.textOf("coins"), "120") << "the first child's text";
    EXPECT_EQ(w.h.textOf("Canvas/coins/value"), "120");
    EXPECT_EQ(w.h.textOf("nothing"), "");
    EXPECT_EQ(w.h.findWithTag("hud"), label);
    EXPECT_EQ(w.h.findBehaviour<Canvas>(), w.canvas->getComponent<Canvas>());
    // The canvas and the text object carry no Image, which leaves the one that add() put on the
    // label.
    EXPECT_EQ(w.h.findAll<Image>().size(), 1u);
    EXPECT_FALSE(w.h.screenshot("/tmp/none.png")) << "no drawing back end in this test";
}

}  // namespace
