#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/SdlOffscreen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/FarmHarness.h"
#include "game/core/TouchCamera.h"
#include "game/scenes/GamePlayScene.h"

namespace lm {
namespace {

using test::FarmHarness;

// The farm in windows of every shape a player may give it: the picture covers the window, the interface
// stays inside it, and every edge of the farm can still be brought into view.
struct Shape {
    const char* name;
    float width, height;
};

const Shape shapes[] = {{"wide16x9", 1280, 720},       {"laptop16x10", 1280, 800},
                        {"square4x3", 1024, 768},      {"full1920", 1920, 1080},
                        {"ultrawide21x9", 2560, 1080}, {"phonePortrait", 390, 844},
                        {"tabletPortrait", 768, 1024}};

FarmHarness::Options sized(const Shape& s) {
    FarmHarness::Options o;
    o.screenWidth = s.width;
    o.screenHeight = s.height;
    return o;
}

// The outermost graphics of fixed size under an object: a dialog's panels, not its dimmed backdrop (which
// stretches over the window) nor what lies inside the panels.
void panelsUnder(lark::GameObject* obj, std::vector<lark::GameObject*>& out) {
    if (!obj->activeInHierarchy()) return;
    auto* rt = obj->getComponent<lark::RectTransform>();
    bool stretches = rt && !(rt->anchorMin == rt->anchorMax);
    if (obj->getComponent<lark::Graphic>() && !stretches) {
        out.push_back(obj);
        return;
    }
    for (int i = 0; i < obj->childCount(); ++i) panelsUnder(obj->child(i), out);
}

// What lies outside the window, by name and screen rect; empty when everything is inside.
std::string outside(const std::vector<lark::GameObject*>& objects, const Shape& s) {
    std::ostringstream out;
    for (lark::GameObject* o : objects) {
        lark::Rect r = o->getComponent<lark::RectTransform>()->screenRect();
        const float slack = 0.5f;
        if (r.x < -slack || r.y < -slack || r.x + r.width > s.width + slack ||
            r.y + r.height > s.height + slack)
            out << o->path() << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height << "; ";
    }
    return out.str();
}

constexpr int factoryDialog = 3;

// The main camera's view in world units.
struct Edges {
    float left, right, bottom, top;
};
Edges viewEdges() {
    lark::Vec2 size = lark::Camera::main()->viewSize();
    lark::Vec3 c = lark::Camera::main()->transform().position();
    return {c.x - size.x / 2, c.x + size.x / 2, c.y - size.y / 2, c.y + size.y / 2};
}
constexpr Edges farm{GamePlayScene::boundsX, GamePlayScene::boundsX + GamePlayScene::boundsWidth,
                     GamePlayScene::boundsY, GamePlayScene::boundsY + GamePlayScene::boundsHeight};

class WindowShape : public ::testing::TestWithParam<Shape> {};

TEST_P(WindowShape, theFarmCoversTheWholeWindow) {
    const Shape& s = GetParam();
    FarmHarness h(sized(s));
    h.confirmedTutorial(8, 0);
    h.startFarm();
    h.tick(1.5f);
    std::ostringstream log;
    lark::PictureLibrary pictures(log);
    ASSERT_TRUE(pictures.loadFile(std::string(LARK_CONTENT_DIR) + "/pictures.json")) << log.str();
    lark::SdlOffscreen view(static_cast<int>(s.width), static_cast<int>(s.height), pictures);
    ASSERT_TRUE(view.ok()) << view.error();
    view.draw(h.scene());
    // Neither black bars nor the bare background colour behind the farm along any edge.
    lark::Color bare = lark::Camera::main()->background;
    auto same = [](lark::Color a, lark::Color b) {
        return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
    };
    int w = view.width(), ht = view.height(), bad = 0;
    for (int x = 0; x < w; ++x)
        for (int y : {0, ht - 1}) {
            lark::Color c = view.pixel(x, y);
            if (same(c, {0, 0, 0, 1}) || same(c, bare)) ++bad;
        }
    for (int y = 0; y < ht; ++y)
        for (int x : {0, w - 1}) {
            lark::Color c = view.pixel(x, y);
            if (same(c, {0, 0, 0, 1}) || same(c, bare)) ++bad;
        }
    EXPECT_EQ(bad, 0);
    // The farm's ground lies under every corner of the view.
    Edges v = viewEdges();
    EXPECT_GE(v.left, farm.left - 1e-3f);
    EXPECT_LE(v.right, farm.right + 1e-3f);
    EXPECT_GE(v.bottom, farm.bottom - 1e-3f);
    EXPECT_LE(v.top, farm.top + 1e-3f);
}

TEST_P(WindowShape, theDisplayAndEveryDialogStayInsideTheWindow) {
    const Shape& s = GetParam();
    FarmHarness h(sized(s));
    h.engine().clock().setLanguageOverride("en");
    h.confirmedTutorial(20, 0);
    h.startFarm();
    h.tick(1.5f);
    std::vector<lark::GameObject*> display;
    lark::GameObject* hud = h.find("CanvasUI");
    ASSERT_NE(hud, nullptr);
    for (lark::Graphic* g : hud->getComponentsInChildren<lark::Graphic>())
        if (g->visible()) display.push_back(g->gameObject());
    EXPECT_FALSE(display.empty());
    EXPECT_EQ(outside(display, s), "");

    for (std::size_t i = 0; i < h.hub().dialog.size(); ++i) {
        lark::GameObject* d = h.hub().dialog[i].get();
        if (!d) continue;
        // The factory dialog shows one panel per kind of factory.
        const bool perFactory = static_cast<int>(i) == factoryDialog;
        int views = perFactory ? d->child(0)->childCount() : 1;
        for (int k = 0; k < views; ++k) {
            if (perFactory)
                h.hub()._showDialog(factoryDialog, k);
            else
                d->setActive(true);
            h.frame();
            std::vector<lark::GameObject*> panels;
            panelsUnder(d, panels);
            EXPECT_FALSE(panels.empty()) << d->name() << " " << k;
            EXPECT_EQ(outside(panels, s), "") << d->name() << " " << k;
            d->setActive(false);
        }
    }
    // The seed bars along the bottom edge.
    h.hub()._showBarshopcaytrong("odat", true);
    h.frame();
    std::vector<lark::GameObject*> bars;
    panelsUnder(h.hub().panelHatgiong.get(), bars);
    EXPECT_FALSE(bars.empty());
    EXPECT_EQ(outside(bars, s), "");
}

TEST_P(WindowShape, theTutorialsMentorAndItsWordsStayInsideTheWindow) {
    const Shape& s = GetParam();
    FarmHarness h(sized(s));
    h.engine().clock().setLanguageOverride("en");
    h.startFarm();
    h.tick(3);
    lark::GameObject* mentor = h.hub().dialogNVHD.get();
    ASSERT_NE(mentor, nullptr);
    ASSERT_TRUE(mentor->activeInHierarchy());
    std::vector<lark::GameObject*> parts;
    panelsUnder(mentor, parts);
    EXPECT_GE(parts.size(), 2u);
    EXPECT_EQ(outside(parts, s), "");
}

TEST_P(WindowShape, everyEdgeOfTheFarmCanBeBroughtIntoView) {
    const Shape& s = GetParam();
    FarmHarness h(sized(s));
    h.confirmedTutorial(8, 0);
    h.startFarm();
    h.tick(1.5f);
    ASSERT_TRUE(h.findBehaviour<TouchCamera>()->enabled());
    // The player drags the farm a long way each way, in the middle of the window, clear of the display.
    lark::Vec2 mid{s.width / 2, s.height / 2};
    float reach = std::min(s.width, s.height) / 3;
    struct Way {
        lark::Vec2 drag;
        float Edges::*edge;
        const char* name;
    };
    const Way ways[] = {{{reach, 0}, &Edges::left, "left"},
                        {{-reach, 0}, &Edges::right, "right"},
                        {{0, reach}, &Edges::top, "top"},
                        {{0, -reach}, &Edges::bottom, "bottom"}};
    for (const Way& way : ways) {
        for (int i = 0; i < 40; ++i) h.dragScreen({mid, mid + way.drag}, 0.1f);
        h.tick(0.1f);
        EXPECT_NEAR(viewEdges().*way.edge, farm.*way.edge, 0.01f) << way.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShape, ::testing::ValuesIn(shapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lm
