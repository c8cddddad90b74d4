/*
 * Drives buttons, sliders and scroll views with simulated presses, moves and drags, and checks
 * which element reacts and how. UiWorld supplies a canvas with a masked horizontal scroll bar full
 * of buttons plus one button outside it, while the slider and overlap tests build their own
 * scenes. Test points are given in canvas units from the centre and turned into screen pixels by
 * px(). Pointer calls go through the harness, and the tests read click counters, recorded
 * callbacks or the content's position afterwards. Glides need time to pass, so those tests advance
 * it with frame() or tick().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/Harness.h"

using namespace lark;

namespace {

// Leaves anchors and pivot at their defaults, so pos is measured from the centre of the parent.
GameObject* element(Scene& s, const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* g = s.createObject(name, parent);
    RectTransform::of(*g).sizeDelta = size;
    RectTransform::of(*g).setAnchoredPosition(pos);
    return g;
}

// The Image is what the pointer hits; without a raycast target the press goes through to whatever
// lies below. The listener keeps the clicks pointer, so the counter must outlive the button.
GameObject* button(Scene& s, const std::string& name, GameObject* parent, Vec2 pos, int* clicks) {
    GameObject* g = element(s, name, parent, pos, {100, 100});
    g->addComponent<Image>();
    g->addComponent<Button>()->addListener([clicks] { ++*clicks; });
    return g;
}

// Screen pixels of a canvas point (camera at the origin, 1280 x 720 window: one reference pixel each).
Vec2 px(Vec2 canvas) {
    // Canvas y grows upwards and screen y downwards, so canvas (0, 250) is pixel (640, 110).
    return {640 + canvas.x, 360 - canvas.y};
}

// A canvas with a horizontal scroll bar (400 wide, content 1200 wide) holding buttons, and a plain button.
struct UiWorld {
    Harness h;
    // The buttons' listeners hold the addresses of these counters, so a UiWorld must not be copied
    // or moved once built.
    int barClicks = 0, plainClicks = 0;
    GameObject* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    GameObject* content = nullptr;
    GameObject* plain = nullptr;
    UiWorld() {
        h.addCamera();
        h.build([&](Scene& s) {
            canvas = s.createObject("Canvas");
            canvas->addComponent<Canvas>();
            GameObject* bar = element(s, "bar", canvas, {0, 0}, {400, 100});
            bar->addComponent<Image>();
            bar->addComponent<RectMask>();
            scroll = bar->addComponent<ScrollRect>();
            scroll->vertical = false;
            content = element(s, "content", bar, {0, 0}, {1200, 100});
            // With the pivot on its left edge and x at -200, the content starts flush with the
            // left edge of the 400 wide bar. That is scroll position 0, and 1200 - 400 = 800
            // pixels of travel remain.
            RectTransform::of(*content).pivot = {0, 0.5f};
            RectTransform::of(*content).setAnchoredPosition({-200, 0});
            scroll->content = &RectTransform::of(*content);
            for (int i = 0; i < 12; ++i) {
                GameObject* item = button(s, "item" + std::to_string(i), content, {}, &barClicks);
                // Items are anchored to the content's left edge, so item i is centred 50 + 100 * i
                // from there. Item 0 starts at canvas x -200 + 50 = -150.
                RectTransform::of(*item).setAnchors({0, 0.5f}, {0, 0.5f});
                RectTransform::of(*item).setAnchoredPosition({50.0f + 100 * i, 0});
            }
            plain = button(s, "plain", canvas, {0, 250}, &plainClicks);
        });
        h.frame();
    }
    float contentX() { return content->transform().localPosition().x; }
};

struct ClickCase {
    const char* name;
    bool inScroll;
    // Distance dragged to the left, the direction in which the content can scroll from its start.
    float dragPixels;
    bool click;
    bool scrolled;
};

class ClickOrDrag : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ClickOrDrag, theDragThresholdDecides) {
    const ClickCase& c = GetParam();
    UiWorld w;
    // The starting points are the centres of item 0 and of the plain button.
    Vec2 start = c.inScroll ? px({-150, 0}) : px({0, 250});
    float before = w.contentX();
    w.h.dragScreen({start, start - Vec2{c.dragPixels, 0}}, 0.2f);
    int clicks = c.inScroll ? w.barClicks : w.plainClicks;
    EXPECT_EQ(clicks, c.click ? 1 : 0);
    EXPECT_EQ(w.contentX() != before, c.scrolled)
        << "content moved from " << before << " to " << w.contentX();
}

// The cases place the threshold between 9 and 14 pixels. Past it the scroll view takes the gesture
// and the click is lost. The plain button has no scroll view around it, and 40 pixels from its
// centre is still inside its half width of 50, so it keeps the click.
INSTANTIATE_TEST_SUITE_P(Cases, ClickOrDrag,
                         ::testing::Values(ClickCase{"stillTap", true, 0, true, false},
                                           ClickCase{"wobbleUnderThreshold", true, 6, true, false},
                                           ClickCase{"justUnderThreshold", true, 9, true, false},
                                           ClickCase{"pastThresholdScrolls", true, 14, false, true},
                                           ClickCase{"longDragScrolls", true, 120, false, true},
                                           ClickCase{"noScrollAroundKeepsTheClick", false, 40, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UiEventsTest, aReleaseOffTheButtonIsNoClick) {
    UiWorld w;
    w.h.pressScreen(px({0, 250}));
    // 150 below the button's centre is beyond its half height of 50, and still above the bar, so
    // the release lands on neither.
    w.h.moveScreen(px({0, 100}));
    w.h.release();
    EXPECT_EQ(w.plainClicks, 0);
    EXPECT_FALSE(w.plain->getComponent<Button>()->pressed());
}

TEST(UiEventsTest, aDragOnAChildWithoutHandlerMovesTheScrollViewWithThePointer) {
    UiWorld w;
    float before = w.contentX();
    w.h.pressScreen(px({100, 0}));
    w.h.moveScreen(px({80, 0}));  // past the threshold: the drag begins here
    w.h.moveScreen(px({-100, 0}));
    // The 20 pixels before the drag began do not count: the content follows from 80 to -100, which
    // is 180.
    EXPECT_NEAR(w.contentX(), before - 180, 0.01f);
    EXPECT_TRUE(w.scroll->isDragging());
    w.h.release();
    EXPECT_FALSE(w.scroll->isDragging());
    // 180 of the 800 pixels of travel is 0.225.
    EXPECT_GT(w.scroll->horizontalNormalizedPosition(), 0.2f);
}

TEST(UiEventsTest, aChildThatHandlesDragsPassesThemOnExplicitly) {
    // a seed button: takes the drag itself and passes every call on to its bar
    struct Seed : Behaviour {
        ScrollRect* bar = nullptr;
        std::vector<std::string> seen;
        void onPointerDown(PointerEvent&) override { seen.push_back("down"); }
        void onBeginDrag(PointerEvent& e) override {
            seen.push_back("begin");
            bar->onBeginDrag(e);
        }
        void onDrag(PointerEvent& e) override {
            seen.push_back("drag");
            bar->onDrag(e);
        }
        void onEndDrag(PointerEvent& e) override {
            seen.push_back("end");
            bar->onEndDrag(e);
        }
    };
    UiWorld w;
    // Seed shares the object with item 0's Button, and being nearer to the pointer than the scroll
    // view it receives the drag first. The bar moves because each handler forwards its event, the
    // begin included.
    auto* seed = w.content->child(0)->addComponent<Seed>();
    seed->bar = w.scroll;
    float before = w.contentX();
    w.h.dragScreen({px({-150, 0}), px({-350, 0})}, 0.1f);
    EXPECT_EQ(seed->seen.front(), "down");
    EXPECT_EQ(seed->seen[1], "begin");
    EXPECT_EQ(seed->seen.back(), "end");
    // The pointer travels 200 pixels; the looser bound allows for the stretch that passes before
    // the drag begins.
    EXPECT_LT(w.contentX(), before - 150);
    EXPECT_EQ(w.barClicks, 0);
}

struct TopCase {
    const char* name;
    // Applied after both buttons exist and before the frame that precedes the tap.
    std::function<void(GameObject& lower, GameObject& upper)> arrange;
    int lowerClicks, upperClicks;
};

class Topmost : public ::testing::TestWithParam<TopCase> {};

TEST_P(Topmost, theTopmostTargetTakesThePress) {
    Harness h;
    h.addCamera();
    int lowerClicks = 0, upperClicks = 0;
    GameObject *lower = nullptr, *upper = nullptr;
    h.build([&](Scene& s) {
        GameObject* c1 = s.createObject("c1");
        c1->addComponent<Canvas>();
        GameObject* c2 = s.createObject("c2");
        c2->addComponent<Canvas>();
        lower = button(s, "lower", c1, {0, 0}, &lowerClicks);
        upper = button(s, "upper", c2, {20, 0}, &upperClicks);
    });
    GetParam().arrange(*lower, *upper);
    h.frame();
    // The lower button spans x -50 to 50 and the upper one -30 to 70, so x 10 lies on both and
    // stacking alone decides.
    h.tapScreen(px({10, 0}));
    EXPECT_EQ(lowerClicks, GetParam().lowerClicks);
    EXPECT_EQ(upperClicks, GetParam().upperClicks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Topmost,
    ::testing::Values(
        TopCase{"laterCanvasOnTop", [](GameObject&, GameObject&) {}, 0, 1},
        TopCase{"higherOrderWins",
                [](GameObject& lo, GameObject&) { lo.parent()->getComponent<Canvas>()->sortingOrder = 3; }, 1,
                0},
        TopCase{"higherLayerWins",
                [](GameObject& lo, GameObject& up) {
                    // The sorting layer is compared before the order, so the other canvas stays
                    // below even with order 50.
                    lo.parent()->getComponent<Canvas>()->sortingLayerName = "Canvas";
                    up.parent()->getComponent<Canvas>()->sortingOrder = 50;
                },
                1, 0},
        TopCase{"laterSiblingInOneCanvas",
                [](GameObject& lo, GameObject& up) { up.setParent(lo.parent(), false); }, 0, 1},
        TopCase{"groupNotBlockingLetsThrough",
                [](GameObject&, GameObject& up) { up.addComponent<CanvasGroup>()->blocksRaycasts = false; },
                1, 0},
        TopCase{"notInteractableStillCovers",
                [](GameObject&, GameObject& up) {
                    // A group that is not interactable stops the click but still catches the ray,
                    // so neither button counts one.
                    up.parent()->addComponent<CanvasGroup>()->interactable = false;
                },
                0, 0},
        TopCase{"noRaycastTargetLetsThrough",
                [](GameObject&, GameObject& up) { up.getComponent<Image>()->raycastTarget = false; }, 1, 0},
        TopCase{"aTextChildIsPartOfItsButton",
                [](GameObject&, GameObject& up) {
                    // The label covers the whole button and is hit in its place, so the click has
                    // to travel up to the parent to be counted.
                    GameObject* label = up.scene().createObject("label", &up);
                    RectTransform::of(*label).sizeDelta = {100, 100};
                    label->addComponent<Text>("OK");
                },
                0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiEventsTest, maskedOutItemsCannotBePressed) {
    UiWorld w;
    // item 5 sits at content x 550, i.e. canvas x 350: outside the 400 wide bar's mask
    GameObject* hidden = w.content->child(5);
    w.h.tap(hidden);
    EXPECT_EQ(w.barClicks, 0);
    // Item 1 sits at canvas x -200 + 150 = -50, inside the mask, which shows that the mask blocks
    // just what it hides.
    w.h.tap(w.content->child(1));
    EXPECT_EQ(w.barClicks, 1);
}

struct SliderCase {
    const char* name;
    float min, max;
    bool whole;
    float pressAt;  // share of the width
    float expected;
};

class SliderPress : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderPress, setsTheValueAndCallsBackOnce) {
    const SliderCase& c = GetParam();
    Harness h;
    h.addCamera();
    Slider* slider = nullptr;
    std::vector<float> changes;
    h.build([&](Scene& s) {
        GameObject* canvas = s.createObject("Canvas");
        canvas->addComponent<Canvas>();
        GameObject* g = element(s, "slider", canvas, {0, 0}, {200, 20});
        g->addComponent<Image>();
        slider = g->addComponent<Slider>();
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        // Starting at the minimum without a callback means changes records nothing but the effect
        // of the press.
        slider->setValueWithoutNotify(c.min);
        slider->addListener([&](float v) { changes.push_back(v); });
    });
    h.frame();
    // The slider is 200 wide around the centre, so a share of 0.25 is pressed at canvas x -50.
    h.tapScreen(px({-100 + 200 * c.pressAt, 0}));
    EXPECT_NEAR(slider->value(), c.expected, 1e-3f);
    // A press that yields the value already held must stay silent.
    if (c.expected == c.min) {
        EXPECT_TRUE(changes.empty());
    } else {
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_NEAR(changes[0], c.expected, 1e-3f);
    }
}

// The value is min plus the share of the range: 10 + 0.5 * 10 = 15. With whole numbers, 0.33 * 10
// = 3.3 rounds to 3.
INSTANTIATE_TEST_SUITE_P(Cases, SliderPress,
                         ::testing::Values(SliderCase{"quarter", 0, 1, false, 0.25f, 0.25f},
                                           SliderCase{"rightEnd", 0, 1, false, 1.0f, 1.0f},
                                           SliderCase{"leftEndIsNoChange", 0, 1, false, 0.0f, 0.0f},
                                           SliderCase{"otherRange", 10, 20, false, 0.5f, 15},
                                           SliderCase{"wholeNumbersRound", 0, 10, true, 0.33f, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SliderTest, changesNotifyOnlyWhenTheValueMoves) {
    Harness h;
    Slider* slider = nullptr;
    int calls = 0;
    h.build([&](Scene& s) { slider = s.createObject("s")->addComponent<Slider>(); });
    slider->addListener([&](float) { ++calls; });
    slider->setValue(0.5f);
    slider->setValue(0.5f);
    slider->setValue(7);  // clamped to 1
    slider->setValue(std::nanf(""));
    slider->setValueWithoutNotify(0.2f);
    // The first 0.5 and the clamped 7 count. The repeated 0.5 changes nothing, NaN is ignored and
    // the last call is silent by design.
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);
}

TEST(SliderTest, draggingFollowsThePointerAndMovesTheFill) {
    Harness h;
    h.addCamera();
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    h.build([&](Scene& s) {
        GameObject* canvas = s.createObject("Canvas");
        canvas->addComponent<Canvas>();
        GameObject* g = element(s, "slider", canvas, {0, 0}, {200, 20});
        g->addComponent<Image>();
        slider = g->addComponent<Slider>();
        GameObject* f = s.createObject("fill", g);
        fill = &RectTransform::of(*f);
        // With no size of its own, the fill owes its whole width to the slider.
        fill->sizeDelta = {0, 0};
        slider->fillRect = fill;
    });
    h.frame();
    h.dragScreen({px({-100, 0}), px({0, 0}), px({50, 0})}, 0.2f);
    // The drag ends 150 pixels from the left edge of a 200 wide slider, so the value is 0.75 and
    // the fill is 150 wide.
    EXPECT_NEAR(slider->value(), 0.75f, 1e-3f);
    EXPECT_NEAR(fill->size().x, 150, 0.01f);
    // The fill must grow from the slider's left edge, not from its centre.
    EXPECT_NEAR(fill->worldCorners()[0].x, RectTransform::of(*slider->gameObject()).worldCorners()[0].x,
                1e-4f);
}

TEST(ScrollRectTest, aFlingGlidesThenStopsInsideTheEdges) {
    UiWorld w;
    w.h.dragScreen({px({100, 0}), px({-100, 0})}, 0.1f);  // fast: 200 px in 0.1 s
    float atRelease = w.contentX();
    // Leftward speed is negative. The drag averages -2000 pixels a second, well past this bound.
    EXPECT_LT(w.scroll->velocity().x, -500);
    w.h.tick(0.2f);
    EXPECT_LT(w.contentX(), atRelease) << "keeps moving after the release";
    w.h.tick(5);
    EXPECT_EQ(w.scroll->velocity().x, 0) << "decelerated to a standstill";
    float n = w.scroll->horizontalNormalizedPosition();
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 1);
}

TEST(ScrollRectTest, setVelocityMovesTowardsTheEndAndStopsThere) {
    UiWorld w;
    EXPECT_EQ(w.scroll->horizontalNormalizedPosition(), 0);
    w.scroll->setVelocity({-1000, 0});
    w.h.frame();
    EXPECT_GT(w.scroll->horizontalNormalizedPosition(), 0);
    // Half a second at this speed would cover 50000 pixels against 800 of travel, so the edge has
    // to both hold the content and clear the velocity.
    w.scroll->setVelocity({-100000, 0});
    w.h.tick(0.5f);
    EXPECT_FLOAT_EQ(w.scroll->horizontalNormalizedPosition(), 1);
    EXPECT_EQ(w.scroll->velocity().x, 0) << "stopped by the edge";
}

TEST(ScrollRectTest, normalizedPositionRoundTripsAndClamps) {
    UiWorld w;
    struct Case {
        float set, expected;
    } cases[] = {{0.5f, 0.5f}, {0.01f, 0.01f}, {1.2f, 1}, {-3, 0}};
    for (auto c : cases) {
        w.scroll->setHorizontalNormalizedPosition(c.set);
        EXPECT_NEAR(w.scroll->horizontalNormalizedPosition(), c.expected, 1e-4f) << c.set;
    }
    w.scroll->setHorizontalNormalizedPosition(0.5f);
    // The content starts at -200, and position 0.5 moves it left by half of its travel.
    EXPECT_NEAR(w.contentX(), -200 - 400, 0.01f) << "half of the 800 px the content can travel";
    EXPECT_EQ(w.scroll->verticalNormalizedPosition(), 0) << "content no taller than the view";
}

}  // namespace

namespace {

TEST(ScrollRectTest, aPressOnAGlidingListStopsIt) {
    UiWorld w;
    w.scroll->setVelocity({-800, 0});
    w.h.frame();
    w.h.pressScreen(px({0, 0}));
    EXPECT_EQ(w.scroll->velocity().x, 0);
    float x = w.contentX();
    // Holding the pointer still and then letting go must not bring the old glide back.
    w.h.tick(0.2f);
    w.h.release();
    EXPECT_EQ(w.contentX(), x);
}

}  // namespace
