#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>

#include "engine/render/Camera.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/RenderPath.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlOffscreen.h"
#include "engine/render/SdlRaster.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ViewMapping.h"
#include "engine/time/FramePace.h"
#include "engine/time/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/Harness.h"

namespace lark {
namespace {

constexpr int W = 640, H = 360;

// An interface node at a corner-anchored place and size, in interface units.
void place(GameObject* g, Vec2 at, Vec2 size) {
    RectTransform& r = RectTransform::of(*g);
    r.setAnchors({0, 0}, {0, 0});
    r.pivot = {0, 0};
    r.sizeDelta = size;
    r.setAnchoredPosition(at);
}

// A small farm-like view: a ground, a hill wider than the view, sprites, and an interface with a counter.
struct FarmView {
    FarmView() : harness_(options()), pictures_(log_) {
        pictures_.loadText(R"({"pictures":{
            "ground":{"shape":"rect","size":[40,20],"fill":"#6FA84A"},
            "hill":  {"shape":"ellipse","size":[60,6],"fill":"#8BC34A","outline":"#557A2E","outlineWidth":0.1},
            "plot":  {"shape":"roundrect","size":[1.6,1],"fill":"#8B5A2B","outline":"#5C3A1A","outlineWidth":0.05,"radius":0.2},
            "corn":  {"emoji":"🌽","size":[1,1]},
            "red":   {"shape":"rect","size":[1,1],"fill":"#FF0000"}
        }})");
    }

    static Harness::Options options() {
        Harness::Options o;
        o.screenWidth = W;
        o.screenHeight = H;
        return o;
    }

    GameObject* sprite(Scene& s, const std::string& picture, Vec3 at) {
        GameObject* g = s.createObject(picture);
        g->transform().setPosition(at);
        g->addComponent<SpriteRenderer>(picture)->size = pictures_.nativeSize(picture);
        return g;
    }

    void buildScene() {
        camera_ = harness_.addCamera({0, 0}, 5);
        harness_.build([&](Scene& s) {
            sprite(s, "ground", {0, 0, 5});
            sprite(s, "hill", {0, 3.5f, 4});
            plot_ = sprite(s, "plot", {-3, -1, 0});
            corn_ = sprite(s, "corn", {-3, -0.8f, -1});
            sprite(s, "red", {4, -2, 0});
            GameObject* canvas = s.createObject("Canvas");
            canvas->addComponent<Canvas>(Canvas::RenderMode::ScreenSpace, "UI", 0);
            RectTransform::of(*canvas);
            panel_ = s.createObject("Panel", canvas);
            place(panel_, {40, 40}, {400, 120});
            image_ = panel_->addComponent<Image>();
            image_->color = {1, 1, 1, 1};
            group_ = panel_->addComponent<CanvasGroup>();
            GameObject* label = s.createObject("Label", panel_);
            RectTransform::of(*label).setAnchors({0, 0}, {1, 1});
            text_ = label->addComponent<Text>("Vàng 1000", 48);
            text_->color = {0, 0, 0, 1};
        });
        harness_.frame();
    }

    // Moves the camera so the world moves by (dx, dy) screen pixels.
    void pan(float dx, float dy) {
        const float ppu = Camera::pixelsPerUnit(camera_->getComponent<Camera>()->orthographicSize);
        Vec3 at = camera_->transform().position();
        camera_->transform().setPosition({at.x - dx / ppu, at.y + dy / ppu, at.z});
    }

    // A view of the scene that draws only round what changed, as the window's does.
    std::unique_ptr<SdlOffscreen> partialView() {
        auto view = std::make_unique<SdlOffscreen>(W, H, pictures_);
        if (view->ok()) view->renderer().setPartial(true);
        return view;
    }

    Harness harness_;
    std::ostringstream log_;
    PictureLibrary pictures_;
    GameObject *camera_ = nullptr, *plot_ = nullptr, *corn_ = nullptr, *panel_ = nullptr, *other_ = nullptr;
    Image* image_ = nullptr;
    Text* text_ = nullptr;
    CanvasGroup* group_ = nullptr;
};

// Pixels whose colour differs between two frames of W x H.
int differingPixels(SDL_Surface* a, SDL_Surface* b) {
    int differ = 0;
    for (int y = 0; y < H; ++y) {
        auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < W; ++x) differ += (ra[x] & 0xffffff) != (rb[x] & 0xffffff);
    }
    return differ;
}

// The pixels in which what a view shows differs from the scene drawn in full as it stands now.
int differsFromAFullDraw(FarmView& t, SdlOffscreen& view) {
    SdlOffscreen whole(W, H, t.pictures_);
    whole.draw(t.harness_.scene());
    return differingPixels(view.surface(), whole.surface());
}

// The pixels the last draw drew (after a pan, only those it did not carry over).
long drawnPixels(const Renderer& r) {
    long n = 0;
    for (const SDL_Rect& a : r.drawnAreas()) n += static_cast<long>(a.w) * a.h;
    return n;
}

// Every kind of visible change makes the next frame draw; a scene left alone is not drawn again.
TEST(RedrawTest, AStillSceneIsNotDrawnAgainAndEveryVisibleChangeIs) {
    struct Case {
        const char* what;
        std::function<void(FarmView&)> change;
    };
    const Case cases[] = {
        {"moved",
         [](FarmView& t) {
             t.corn_->transform().setPosition({-2.9f, -0.8f, -1});
         }},
        {"scaled",
         [](FarmView& t) {
             t.corn_->transform().setLocalScale({1.1f, 1.1f, 1});
         }},
        {"turned", [](FarmView& t) { t.corn_->transform().setLocalRotation(5); }},
        {"picture", [](FarmView& t) { t.corn_->getComponent<SpriteRenderer>()->picture = "red"; }},
        {"tint",
         [](FarmView& t) {
             t.corn_->getComponent<SpriteRenderer>()->color = {1, 1, 1, 0.5f};
         }},
        {"flipped", [](FarmView& t) { t.corn_->getComponent<SpriteRenderer>()->flipX = true; }},
        {"sprite disabled", [](FarmView& t) { t.corn_->getComponent<SpriteRenderer>()->setEnabled(false); }},
        {"hidden", [](FarmView& t) { t.plot_->setActive(false); }},
        {"depth",
         [](FarmView& t) {
             t.corn_->transform().setPosition({-3, -0.8f, 1});
         }},
        {"created",
         [](FarmView& t) {
             t.sprite(t.harness_.scene(), "corn", {2, 1, 0});
         }},
        {"destroyed",
         [](FarmView& t) {
             t.harness_.scene().destroy(t.plot_);
             t.harness_.frame();
         }},
        {"camera moved",
         [](FarmView& t) {
             t.camera_->transform().setPosition({0.5f, 0, -40});
         }},
        {"camera background",
         [](FarmView& t) {
             t.camera_->getComponent<Camera>()->background = {0, 0, 0, 1};
         }},
        {"text", [](FarmView& t) { t.text_->setText("Vàng 1001"); }},
        {"text colour",
         [](FarmView& t) {
             t.text_->color = {1, 0, 0, 1};
         }},
        {"image colour",
         [](FarmView& t) {
             t.image_->color = {1, 1, 0, 1};
         }},
        {"image fill", [](FarmView& t) { t.image_->setFillAmount(0.5f); }},
        {"group alpha", [](FarmView& t) { t.group_->alpha = 0.5f; }},
        {"panel moved",
         [](FarmView& t) {
             RectTransform::of(*t.panel_).setAnchoredPosition({50, 40});
         }},
        {"tween running",
         [](FarmView& t) {
             Tween::move(*t.corn_, {0, 0, -1}, 1.0f);
             t.harness_.tick(0.1f);
         }},
        {"screen resized", [](FarmView&) { Screen::setSize(W + 10, H); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FarmView t;
        t.buildScene();
        SdlOffscreen view(W, H, t.pictures_);
        ASSERT_TRUE(view.ok()) << view.error();
        EXPECT_TRUE(view.draw(t.harness_.scene(), Renderer::When::Changed)) << "the first frame is drawn";
        for (int i = 0; i < 3; ++i) {
            t.harness_.frame();
            EXPECT_FALSE(view.draw(t.harness_.scene(), Renderer::When::Changed)) << "nothing moved";
        }
        c.change(t);
        t.harness_.frame();
        EXPECT_TRUE(view.draw(t.harness_.scene(), Renderer::When::Changed));
        t.harness_.frame();
        Screen::setSize(W, H);
    }
}

// A frame where a little moved, drawn only round what moved, matches the same frame drawn in full.
TEST(RedrawTest, DrawingOnlyWhatMovedGivesTheSamePixelsAsDrawingItAll) {
    FarmView t;
    t.buildScene();
    SdlOffscreen partial(W, H, t.pictures_);
    ASSERT_TRUE(partial.ok()) << partial.error();
    partial.renderer().setPartial(true);
    partial.draw(t.harness_.scene(), Renderer::When::Changed);
    for (int step = 1; step <= 12; ++step) {
        t.corn_->transform().setPosition({-3 + step * 0.37f, -0.8f + step * 0.05f, -1});
        t.corn_->transform().setLocalScale({1 + 0.03f * step, 1 + 0.03f * step, 1});
        t.plot_->getComponent<SpriteRenderer>()->color = {1, 1, 1, 1 - 0.05f * step};
        t.harness_.frame();
        ASSERT_TRUE(partial.draw(t.harness_.scene(), Renderer::When::Changed));
        const auto& areas = partial.renderer().lastAreas();
        ASSERT_FALSE(areas.empty());
        EXPECT_LT(static_cast<long>(areas[0].w) * areas[0].h, static_cast<long>(W) * H / 2)
            << "only the part round what moved is drawn";

        SdlOffscreen whole(W, H, t.pictures_);
        whole.draw(t.harness_.scene());
        EXPECT_EQ(differingPixels(partial.surface(), whole.surface()), 0) << "step " << step;
    }
}

// Things moving in several places are drawn again in one pass over their areas; pictures that cannot be
// cut to the painter's cells (turned ones, a partly filled image) and reach outside an area are drawn
// clipped to each area they meet. Every frame matches the same frame drawn in full.
TEST(RedrawTest, SeveralAreasDrawnInOnePassGiveTheSamePixelsAsDrawingItAll) {
    struct Case {
        const char* what;
        std::function<void(FarmView&)> setUp;
        std::function<void(FarmView&, int)> move;
    };
    const Case cases[] = {
        {"two pictures moving apart",
         [](FarmView& t) {
             t.other_ = t.sprite(t.harness_.scene(), "corn", {3, 1, -1});
         },
         [](FarmView& t, int step) {
             t.corn_->transform().setPosition({-3 - step * 0.21f, -0.8f, -1});
             t.other_->transform().setPosition({3 + step * 0.23f, 1 - step * 0.1f, -1});
         }},
        {"a turned picture standing across the areas",
         [](FarmView& t) {
             t.other_ = t.sprite(t.harness_.scene(), "plot", {-2.4f, -0.6f, -0.5f});
             t.other_->transform().setLocalRotation(30);
             t.other_->transform().setLocalScale({2, 2, 1});
         },
         [](FarmView& t, int step) {
             t.corn_->transform().setPosition({-3 + step * 0.17f, -0.8f + step * 0.03f, -1});
         }},
        {"a turned picture moving beside another move",
         [](FarmView& t) {
             t.other_ = t.sprite(t.harness_.scene(), "red", {3, 1, -1});
             t.other_->transform().setLocalRotation(20);
         },
         [](FarmView& t, int step) {
             t.other_->transform().setPosition({3 - step * 0.13f, 1, -1});
             t.other_->transform().setLocalRotation(20.0f + step * 7);
             t.corn_->transform().setPosition({-3 - step * 0.2f, -0.8f, -1});
         }},
        {"a partly filled image across the area", [](FarmView& t) { t.image_->setFillAmount(0.6f); },
         [](FarmView& t, int step) {
             t.corn_->transform().setPosition({-3.6f + step * 0.05f, -1.9f - step * 0.04f, -1});
         }},
        {"a text counting up", [](FarmView&) {},
         [](FarmView& t, int step) { t.text_->setText("Vàng " + std::to_string(1000 + step * 7)); }},
        {"a mask moving over an image that stays",
         [](FarmView& t) {
             t.harness_.build([&](Scene& s) {
                 t.other_ = s.createObject("Mask", t.panel_->parent());
                 RectTransform& m = RectTransform::of(*t.other_);
                 m.setAnchors({0, 0}, {0, 0});
                 m.pivot = {0, 0};
                 m.sizeDelta = {160, 160};
                 m.setAnchoredPosition({60, 480});
                 t.other_->addComponent<RectMask>();
                 GameObject* big = s.createObject("Big", t.other_);
                 RectTransform::of(*big).sizeDelta = {300, 300};
                 big->addComponent<Image>()->color = {1, 0.8f, 0, 1};
             });
         },
         [](FarmView& t, int step) {
             RectTransform::of(*t.other_).setAnchoredPosition({60.0f + step * 9, 480.0f - step * 5});
             RectTransform::of(*t.other_->child(0)).setAnchoredPosition({-9.0f * step, 5.0f * step});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FarmView t;
        t.buildScene();
        c.setUp(t);
        // Something moving far from the rest, so there are always two areas at least.
        GameObject* far = t.sprite(t.harness_.scene(), "corn", {5, 2.5f, -1});
        t.harness_.frame();
        SdlOffscreen partial(W, H, t.pictures_);
        ASSERT_TRUE(partial.ok()) << partial.error();
        partial.renderer().setPartial(true);
        partial.draw(t.harness_.scene(), Renderer::When::Changed);
        std::size_t mostAreas = 0;
        for (int step = 1; step <= 8; ++step) {
            c.move(t, step);
            far->transform().setPosition({5 - step * 0.05f, 2.5f, -1});
            t.harness_.frame();
            ASSERT_TRUE(partial.draw(t.harness_.scene(), Renderer::When::Changed));
            long drawn = 0;
            for (const SDL_Rect& r : partial.renderer().lastAreas()) drawn += static_cast<long>(r.w) * r.h;
            EXPECT_LT(drawn, static_cast<long>(W) * H / 2) << "only the parts round what moved are drawn";
            mostAreas = std::max(mostAreas, partial.renderer().lastAreas().size());

            SdlOffscreen whole(W, H, t.pictures_);
            whole.draw(t.harness_.scene());
            EXPECT_EQ(differingPixels(partial.surface(), whole.surface()), 0) << "step " << step;
        }
        EXPECT_GE(mostAreas, 2u) << "the moves are drawn as separate areas";
    }
}

// Steps that come and go from one frame to the next (a sprite made or hidden at the start of the frame, in
// its middle, at its end or under the interface, a text, an image inside a clip, a clip itself coming,
// going or switched off over images that stay, several at once, one coming as another goes) are drawn
// again only round where they are or were, while something else moves beside them; every frame matches
// the same frame drawn in full.
TEST(RedrawTest, StepsComingAndGoingAreDrawnOnlyRoundThemAndGiveTheSamePixelsAsDrawingItAll) {
    // A mask on the interface at (x, y) from the bottom left, 160 pixels square, holding an image wider
    // than itself and a small one across its edge.
    auto mask = [](FarmView& t, Vec2 at) {
        GameObject* m = nullptr;
        t.harness_.build([&](Scene& s) {
            m = s.createObject("Mask", t.panel_->parent());
            RectTransform& r = RectTransform::of(*m);
            r.setAnchors({0, 0}, {0, 0});
            r.pivot = {0, 0};
            r.sizeDelta = {160, 160};
            r.setAnchoredPosition(at);
            m->addComponent<RectMask>();
            GameObject* big = s.createObject("Big", m);
            RectTransform::of(*big).sizeDelta = {300, 100};
            big->addComponent<Image>()->color = {1, 0.8f, 0, 1};
            GameObject* edge = s.createObject("Edge", m);
            RectTransform::of(*edge).sizeDelta = {60, 60};
            RectTransform::of(*edge).setAnchoredPosition({80, 40});
            edge->addComponent<Image>()->color = {0.2f, 0.3f, 1, 1};
        });
        return m;
    };
    struct Case {
        const char* what;
        std::function<void(FarmView&, std::vector<GameObject*>&)> setUp;
        // Shown on odd steps, hidden on even ones, or the other way round where flipped.
        std::vector<bool> flipped;
    };
    auto sprites = [](std::vector<Vec3> at, const char* picture = "red") {
        return [at, picture](FarmView& t, std::vector<GameObject*>& shown) {
            for (Vec3 p : at) shown.push_back(t.sprite(t.harness_.scene(), picture, p));
        };
    };
    const Case cases[] = {
        {"a sprite at the start, drawn before the hill", sprites({{2, -1.5f, 4.5f}}), {}},
        {"a sprite in the middle", sprites({{-1.5f, -0.5f, -0.5f}}, "corn"), {}},
        {"a sprite at the end, under the interface", sprites({{-5.2f, -2.6f, -9}}), {}},
        {"sprites in several places", sprites({{2, -1.5f, 4.5f}, {-1.5f, -0.5f, -0.5f}, {6, -3, -9}}), {}},
        {"one coming where another goes", sprites({{2, -1.5f, 4.5f}, {-1.5f, -2, -0.5f}}), {false, true}},
        {"many coming at once, far apart",
         sprites({{-6, 2.5f, -2}, {-5, 2.5f, -2}, {-6, 1.5f, -2}, {6, -3, -2}, {5, -3, -2}, {1, 2.8f, -2}}),
         {}},
        {"a text",
         [](FarmView& t, std::vector<GameObject*>& shown) {
             t.harness_.build([&](Scene& s) {
                 GameObject* label = s.createObject("Note", t.panel_->parent());
                 RectTransform& r = RectTransform::of(*label);
                 r.setAnchors({0, 0}, {0, 0});
                 r.sizeDelta = {200, 50};
                 r.setAnchoredPosition({900, 600});
                 label->addComponent<Text>("+12 vàng", 36)->color = {0.6f, 0, 0, 1};
                 shown.push_back(label);
             });
         },
         {}},
        {"an image inside a clip, across its edge",
         [mask](FarmView& t, std::vector<GameObject*>& shown) {
             shown.push_back(mask(t, {900, 300})->child(1));
         },
         {}},
        {"a clip with what it cuts",
         [mask](FarmView& t, std::vector<GameObject*>& shown) {
             shown.push_back(mask(t, {900, 300}));
         },
         {}},
        {"a clip before the interface's other steps",
         [mask](FarmView& t, std::vector<GameObject*>& shown) {
             GameObject* m = mask(t, {900, 300});
             m->setSiblingIndex(0);
             shown.push_back(m);
         },
         {}},
    };
    // And again with the view panned by whole pixels every other frame, the frame after a pan still.
    for (bool panned : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (panned ? ", panned" : ""));
            FarmView t;
            t.buildScene();
            std::vector<GameObject*> shown;
            c.setUp(t, shown);
            GameObject* far = t.sprite(t.harness_.scene(), "corn", {5, 2.5f, -1});
            t.harness_.frame();
            std::unique_ptr<SdlOffscreen> view = t.partialView();
            SdlOffscreen& partial = *view;
            ASSERT_TRUE(partial.ok()) << partial.error();
            partial.draw(t.harness_.scene(), Renderer::When::Changed);
            for (int step = 1; step <= 8; ++step) {
                for (std::size_t k = 0; k < shown.size(); ++k) {
                    bool flip = k < c.flipped.size() && c.flipped[k];
                    shown[k]->setActive((step % 2 == 0) == flip);
                }
                far->transform().setPosition({5 - step * 0.05f, 2.5f, -1});
                t.corn_->transform().setLocalRotation(step * 3.0f);
                const bool pan = panned && step % 2 == 1;
                if (pan) t.pan(3, -2);
                t.harness_.frame();
                ASSERT_TRUE(partial.draw(t.harness_.scene(), Renderer::When::Changed));
                if (!pan)
                    EXPECT_LT(drawnPixels(partial.renderer()), static_cast<long>(W) * H / 2)
                        << "only the parts round what changed, step " << step;
                EXPECT_EQ(differsFromAFullDraw(t, partial), 0) << "step " << step;
            }
        }
}

// A mask switched on and off over images that stay: what it cuts is drawn again, inside the clip and out.
TEST(RedrawTest, AClipSwitchedOnAndOffOverImagesThatStayGivesTheSamePixelsAsDrawingItAll) {
    FarmView t;
    t.buildScene();
    RectMask* clip = nullptr;
    t.harness_.build([&](Scene& s) {
        GameObject* m = s.createObject("Mask", t.panel_->parent());
        place(m, {900, 300}, {120, 120});
        clip = m->addComponent<RectMask>();
        GameObject* big = s.createObject("Big", m);
        RectTransform::of(*big).sizeDelta = {260, 80};
        big->addComponent<Image>()->color = {1, 0.8f, 0, 1};
    });
    t.harness_.frame();
    std::unique_ptr<SdlOffscreen> view = t.partialView();
    SdlOffscreen& partial = *view;
    ASSERT_TRUE(partial.ok()) << partial.error();
    partial.draw(t.harness_.scene(), Renderer::When::Changed);
    for (int step = 1; step <= 6; ++step) {
        clip->setEnabled(step % 2 == 0);
        t.corn_->transform().setLocalRotation(step * 3.0f);
        t.harness_.frame();
        ASSERT_TRUE(partial.draw(t.harness_.scene(), Renderer::When::Changed));
        EXPECT_LT(drawnPixels(partial.renderer()), static_cast<long>(W) * H / 2) << "step " << step;
        EXPECT_EQ(differsFromAFullDraw(t, partial), 0) << "step " << step;
    }
}

// A pan moves the pixels the last frame left and draws only what came in at the edges and what did not
// move with the world: the interface on top (an image, a text, a clipped image), a sprite moving on its
// own, a turned one, a text in the world, sprites coming into the view and leaving it. Pans by whole
// pixels and by fractions, along each axis and both: every frame matches the same frame drawn in full.
TEST(RedrawTest, APanMovesTheKeptPixelsAndGivesTheSamePixelsAsDrawingItAll) {
    const struct {
        float dx, dy;  // screen pixels a frame the world moves by
        bool whole;
    } pans[] = {{3, 0, true},        {-5, 0, true},     {0, 4, true},        {0, -7, true},
                {6, -2, true},       {-1, 1, true},     {-17, 11, true},     {40, -30, true},
                {2.5f, 0, false},    {0, -1.5f, false}, {0.3f, 0.7f, false}, {-12.25f, 3.5f, false},
                {7.9f, -4.1f, false}};
    for (const auto& pan : pans) {
        SCOPED_TRACE(testing::Message() << "pan " << pan.dx << ", " << pan.dy);
        FarmView t;
        t.buildScene();
        GameObject* turned = nullptr;
        t.harness_.build([&](Scene& s) {
            // A row wider than the view, so sprites come in and go out.
            for (int i = 0; i < 24; ++i) t.sprite(s, i % 2 ? "corn" : "plot", {-14 + i * 1.2f, -3.6f, -0.2f});
            turned = t.sprite(s, "plot", {1.5f, 1.2f, -0.5f});
            turned->transform().setLocalRotation(25);
            GameObject* popup = s.createObject("Popup");
            popup->transform().setPosition({-1, 2.2f, -0.6f});
            popup->transform().setLocalScale({0.01f, 0.01f, 1});
            popup->addComponent<Canvas>(Canvas::RenderMode::WorldSpace, "Default", 10);
            RectTransform::of(*popup).sizeDelta = {300, 80};
            GameObject* sign = s.createObject("Sign", popup);
            RectTransform::of(*sign).setAnchors({0, 0}, {1, 1});
            sign->addComponent<Text>("Chợ 12", 60)->color = {0.1f, 0.1f, 0.6f, 1};
            // A clipped image on the interface: only its part inside the mask shows.
            GameObject* canvas = t.panel_->parent();
            GameObject* mask = s.createObject("Mask", canvas);
            place(mask, {1000, 460}, {160, 160});
            mask->addComponent<RectMask>();
            GameObject* big = s.createObject("Big", mask);
            RectTransform::of(*big).sizeDelta = {300, 300};
            big->addComponent<Image>()->color = {1, 0.8f, 0, 1};
        });
        t.harness_.frame();
        std::unique_ptr<SdlOffscreen> shown = t.partialView();
        SdlOffscreen& partial = *shown;
        ASSERT_TRUE(partial.ok()) << partial.error();
        partial.draw(t.harness_.scene(), Renderer::When::Changed);
        int scrolled = 0;
        for (int step = 1; step <= 8; ++step) {
            t.pan(pan.dx, pan.dy);
            t.corn_->transform().setPosition({-3 + step * 0.11f, -0.8f, -1});
            t.harness_.frame();
            ASSERT_TRUE(partial.draw(t.harness_.scene(), Renderer::When::Changed));
            SDL_Point d = partial.renderer().lastScroll();
            if (d.x || d.y) {
                ++scrolled;
                EXPECT_LT(std::abs(d.x - pan.dx), 1) << "step " << step;
                EXPECT_LT(std::abs(d.y - pan.dy), 1) << "step " << step;
                EXPECT_LT(drawnPixels(partial.renderer()), static_cast<long>(W) * H / 2) << "step " << step;
                const auto& toScreen = partial.renderer().lastAreas();
                ASSERT_EQ(toScreen.size(), 1u);
                EXPECT_EQ(static_cast<long>(toScreen[0].w) * toScreen[0].h, static_cast<long>(W) * H)
                    << "every pixel moved: all of the view goes to the screen";
            }
            EXPECT_EQ(differsFromAFullDraw(t, partial), 0) << "step " << step;
        }
        if (pan.whole) EXPECT_EQ(scrolled, 8) << "a pan by whole pixels moves the kept pixels every frame";
    }
}

// A list dragged inside its clip moves the kept pixels there and draws only what they do not explain: the
// strip that came in, the rows that rounded otherwise, what lies over it. Drags by whole pixels and by
// fractions, along each axis and both, rows coming into the clip and leaving it, a picture over the clip's
// edge, something moving elsewhere and something moving under the clip's edge; under the list a plain
// backdrop or a picture that is not the same everywhere. Every frame matches the same frame drawn in full.
TEST(RedrawTest, AListDraggedInsideItsClipGivesTheSamePixelsAsDrawingItAll) {
    const struct {
        float dx, dy;  // screen pixels a frame the list moves by
        bool whole, plainBackdrop;
    } drags[] = {{3, 0, true, true},           {-7, 0, true, true},     {0, 4, true, true},
                 {0, -9, true, true},          {6, -2, true, true},     {-23, 11, true, true},
                 {2.5f, 0, false, true},       {0, -1.5f, false, true}, {0.3f, 0.7f, false, true},
                 {-12.25f, 3.5f, false, true}, {-5, 0, false, false},   {1.5f, -2, false, false}};
    for (const auto& drag : drags) {
        SCOPED_TRACE(testing::Message() << "drag " << drag.dx << ", " << drag.dy
                                        << (drag.plainBackdrop ? "" : ", a picture under the list"));
        FarmView t;
        t.buildScene();
        GameObject *content = nullptr, *maskAt = nullptr;
        t.harness_.build([&](Scene& s) {
            GameObject* canvas = t.panel_->parent();
            GameObject* backdrop = s.createObject("Backdrop", canvas);
            place(backdrop, {170, 130}, {420, 190});
            Image* under = backdrop->addComponent<Image>();
            under->color = {0.98f, 0.93f, 0.78f, 1};
            if (!drag.plainBackdrop) under->picture = "plot";
            GameObject* mask = s.createObject("Mask", canvas);
            place(mask, {180, 140}, {380, 160});
            mask->addComponent<RectMask>();
            content = s.createObject("Content", mask);
            place(content, {-200, -60}, {1400, 300});
            // Rows of cards wider and taller than the clip, so some come in and others go out.
            for (int row = 0; row < 2; ++row)
                for (int k = 0; k < 11; ++k) {
                    GameObject* card = s.createObject("Card", content);
                    place(card, {10.0f + 127.3f * k, 20.0f + 140.0f * row}, {110.6f, 120});
                    card->addComponent<Image>()->color = {0.3f + 0.06f * k, 0.5f, 0.8f - 0.3f * row, 1};
                    GameObject* icon = s.createObject("Icon", card);
                    place(icon, {15.3f, 30}, {80, 60});
                    icon->addComponent<Image>()->picture = k % 2 ? "corn" : "plot";
                    GameObject* shade = s.createObject("Shade", card);
                    place(shade, {0, 0}, {110.6f, 40});
                    shade->addComponent<Image>()->color = {0.2f, 0.15f, 0.1f, 0.6f};
                    GameObject* label = s.createObject("Label", card);
                    place(label, {3, 2}, {104.6f, 36});
                    label->addComponent<Text>("Nº " + std::to_string(k), 24)->color = {1, 1, 1, 1};
                }
            // Over the clip's edge, drawn after the list.
            GameObject* over = s.createObject("Over", canvas);
            place(over, {530, 200}, {60, 60});
            over->addComponent<Image>()->picture = "corn";
            maskAt = mask;
        });
        // A sprite under the backdrop moving across the clip's lower edge: seen only outside the clip.
        t.harness_.frame();
        const auto corners = RectTransform::of(*maskAt).screenCorners();
        const Vec2 underEdge = ViewMapping::screenToWorld({(corners[0].x + corners[2].x) / 2, corners[0].y});
        GameObject* under = t.sprite(t.harness_.scene(), "red", {underEdge.x, underEdge.y, -1});
        under->transform().setLocalScale({2, 2, 1});
        t.harness_.frame();
        std::unique_ptr<SdlOffscreen> shown = t.partialView();
        SdlOffscreen& partial = *shown;
        ASSERT_TRUE(partial.ok()) << partial.error();
        partial.draw(t.harness_.scene(), Renderer::When::Changed);
        int scrolled = 0;
        for (int step = 1; step <= 8; ++step) {
            // Interface units are y up.
            const float k = static_cast<float>(step) / Screen::uiScale();
            RectTransform::of(*content).setAnchoredPosition({-200 + drag.dx * k, -60 - drag.dy * k});
            // Something moving far from the list, drawn as it changes, and one under it.
            t.corn_->transform().setPosition({-3 + step * 0.11f, -0.8f, -1});
            under->transform().setPosition({underEdge.x + step * 0.07f, underEdge.y, -1});
            t.harness_.frame();
            ASSERT_TRUE(partial.draw(t.harness_.scene(), Renderer::When::Changed));
            SDL_Point d = partial.renderer().lastScroll();
            if (d.x || d.y) {
                ++scrolled;
                EXPECT_LT(std::abs(d.x - drag.dx), 1) << "step " << step;
                EXPECT_LT(std::abs(d.y - drag.dy), 1) << "step " << step;
                EXPECT_LT(drawnPixels(partial.renderer()), static_cast<long>(W) * H / 4) << "step " << step;
            }
            EXPECT_EQ(differsFromAFullDraw(t, partial), 0) << "step " << step;
        }
        if (drag.whole) EXPECT_EQ(scrolled, 8) << "a list dragged by whole pixels moves its kept pixels";
    }
}

// Changes scattered over the view (sparkles over every plot) are drawn round each, not over the ground
// between them.
TEST(RedrawTest, ScatteredChangesAreDrawnRoundEachNotOverWhatLiesBetween) {
    FarmView t;
    t.buildScene();
    std::vector<GameObject*> sparkles;
    t.harness_.build([&](Scene& s) {
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 5; ++col) {
                GameObject* g = t.sprite(s, "corn", {-7.2f + 3.6f * col, -3.6f + 2.4f * row, -2});
                g->transform().setLocalScale({0.5f, 0.5f, 1});
                sparkles.push_back(g);
            }
    });
    t.harness_.frame();
    std::unique_ptr<SdlOffscreen> shown = t.partialView();
    SdlOffscreen& partial = *shown;
    ASSERT_TRUE(partial.ok()) << partial.error();
    partial.draw(t.harness_.scene(), Renderer::When::Changed);
    for (int step = 1; step <= 4; ++step) {
        for (GameObject* g : sparkles) g->transform().setLocalRotation(step * 11.0f);
        t.harness_.frame();
        ASSERT_TRUE(partial.draw(t.harness_.scene(), Renderer::When::Changed));
        // Each turned sparkle's cells: 48 x 48 pixels at the most.
        EXPECT_LE(drawnPixels(partial.renderer()), 20 * 48 * 48) << "step " << step;
        EXPECT_LE(partial.renderer().lastAreas().size(), 8u) << "a few rectangles go to the screen";
        EXPECT_EQ(differsFromAFullDraw(t, partial), 0) << "step " << step;
    }
}

// One icon stirring in a still list is drawn where it was and is; the clip's pixels stay where they are.
TEST(RedrawTest, OneIconMovingInAStillListIsDrawnInItsAreasOnly) {
    FarmView t;
    t.buildScene();
    GameObject* stirring = nullptr;
    t.harness_.build([&](Scene& s) {
        GameObject* canvas = t.panel_->parent();
        GameObject* mask = s.createObject("Mask", canvas);
        place(mask, {180, 140}, {380, 160});
        mask->addComponent<RectMask>();
        for (int k = 0; k < 6; ++k) {
            GameObject* card = s.createObject("Card", mask);
            place(card, {10.0f + 62 * k, 20}, {56, 120});
            card->addComponent<Image>()->color = {0.3f + 0.1f * k, 0.5f, 0.8f, 1};
            GameObject* icon = s.createObject("Icon", card);
            place(icon, {8, 30}, {40, 40});
            icon->addComponent<Image>()->picture = k % 2 ? "corn" : "plot";
            if (k == 2) stirring = icon;
        }
    });
    t.harness_.frame();
    std::unique_ptr<SdlOffscreen> shown = t.partialView();
    SdlOffscreen& partial = *shown;
    ASSERT_TRUE(partial.ok()) << partial.error();
    partial.draw(t.harness_.scene(), Renderer::When::Changed);
    for (int step = 1; step <= 4; ++step) {
        RectTransform::of(*stirring).setAnchoredPosition({8, 30.0f + 2 * step});
        t.harness_.frame();
        ASSERT_TRUE(partial.draw(t.harness_.scene(), Renderer::When::Changed));
        EXPECT_EQ(partial.renderer().lastScroll().x, 0) << "step " << step;
        EXPECT_EQ(partial.renderer().lastScroll().y, 0) << "step " << step;
        EXPECT_LT(drawnPixels(partial.renderer()), static_cast<long>(W) * H / 20) << "step " << step;
        EXPECT_EQ(differsFromAFullDraw(t, partial), 0) << "step " << step;
    }
}

// Plain rectangles of one colour panned by fractions of a pixel still move with the kept pixels: where
// one's rounded edge lands a pixel off the others, only along that edge is drawn again.
TEST(RedrawTest, PlainFillsPannedByFractionsAreDrawnAgainOnlyAlongTheirEdges) {
    const struct { float dx, dy; } pans[] = {{2.5f, 0}, {0, -1.5f}, {3.3f, 1.7f}, {-0.6f, -2.2f}};
    for (const auto& pan : pans) {
        SCOPED_TRACE(testing::Message() << "pan " << pan.dx << ", " << pan.dy);
        FarmView t;
        t.buildScene();
        t.harness_.build([&](Scene& s) {
            for (const char* drawn : {"hill", "plot", "corn"}) s.find(drawn)->setActive(false);
            for (int i = 0; i < 12; ++i) {
                GameObject* g = t.sprite(s, "red", {-7 + i * 1.31f, -2.5f + (i % 4) * 1.17f, -1});
                g->transform().setLocalScale({1 + 0.37f * (i % 3), 1 + 0.23f * (i % 2), 1});
                g->getComponent<SpriteRenderer>()->color = {1, 1, 1, i % 2 ? 1 : 0.5f};
            }
        });
        t.harness_.frame();
        std::unique_ptr<SdlOffscreen> shown = t.partialView();
        SdlOffscreen& partial = *shown;
        ASSERT_TRUE(partial.ok()) << partial.error();
        partial.draw(t.harness_.scene(), Renderer::When::Changed);
        for (int step = 1; step <= 10; ++step) {
            t.pan(pan.dx, pan.dy);
            t.harness_.frame();
            ASSERT_TRUE(partial.draw(t.harness_.scene(), Renderer::When::Changed));
            SDL_Point d = partial.renderer().lastScroll();
            EXPECT_TRUE(d.x != 0 || d.y != 0) << "step " << step;
            EXPECT_LT(drawnPixels(partial.renderer()), static_cast<long>(W) * H / 2) << "step " << step;
            EXPECT_EQ(differsFromAFullDraw(t, partial), 0) << "step " << step;
        }
    }
}

// The window's pace at rest: with nobody touching the game, a frame in which pictures moved or a text
// changed waits until the slower pace is due, and what is then drawn is the scene as it stands; a camera
// that moved or any input is drawn at once.

struct FakePace {
    static inline FramePace::Clock::time_point at{};
    static FramePace::Clock::time_point now() { return at; }
    FakePace() {
        at = FramePace::Clock::time_point{} + std::chrono::hours(1);
        FramePace::now = &FakePace::now;
        FramePace::restInterval = 0.05f;
        FramePace::noteActivity();
    }
    ~FakePace() {
        FramePace::restInterval = 0;
        FramePace::calmInterval = 0;
        FramePace::now = &FramePace::Clock::now;
    }
    static void pass(double seconds) {
        at += std::chrono::duration_cast<FramePace::Clock::duration>(std::chrono::duration<double>(seconds));
    }
};

TEST(RedrawTest, AtRestChangesWaitForTheSlowerPaceAndInputOrTheCameraAreDrawnAtOnce) {
    struct Case {
        const char* what;
        std::function<void(FarmView&)> change;
        bool atOnce;
    };
    const Case cases[] = {
        {"a picture moved",
         [](FarmView& t) {
             t.corn_->transform().setPosition({-2.5f, -0.8f, -1});
         },
         false},
        {"a picture turned", [](FarmView& t) { t.corn_->transform().setLocalRotation(8); }, false},
        {"a text changed", [](FarmView& t) { t.text_->setText("Vàng 1001"); }, false},
        {"the camera moved",
         [](FarmView& t) {
             t.camera_->transform().setPosition({0.5f, 0, -40});
         },
         true},
        {"a picture moved while the pointer moves",
         [](FarmView& t) {
             t.harness_.moveScreen({300, 200});
             t.corn_->transform().setPosition({-2.5f, -0.8f, -1});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePace pace;
        FarmView t;
        t.buildScene();
        std::unique_ptr<SdlOffscreen> shown = t.partialView();
        SdlOffscreen& view = *shown;
        ASSERT_TRUE(view.ok()) << view.error();
        EXPECT_TRUE(view.draw(t.harness_.scene(), Renderer::When::Changed));
        FakePace::pass(1);  // nobody touched it for a second
        t.harness_.frame();
        EXPECT_FALSE(view.draw(t.harness_.scene(), Renderer::When::Changed)) << "nothing moved";
        t.plot_->transform().setPosition({-3, -1.05f, 0});
        t.harness_.frame();
        EXPECT_TRUE(view.draw(t.harness_.scene(), Renderer::When::Changed)) << "the pace is due";
        FakePace::pass(0.001);
        c.change(t);
        t.harness_.frame();
        EXPECT_EQ(view.draw(t.harness_.scene(), Renderer::When::Changed), c.atOnce)
            << "just after a drawn frame";
        if (!c.atOnce) {
            FakePace::pass(0.02);
            t.harness_.frame();
            EXPECT_FALSE(view.draw(t.harness_.scene(), Renderer::When::Changed)) << "still before the pace";
            FakePace::pass(0.04);
            t.harness_.frame();
            EXPECT_TRUE(view.draw(t.harness_.scene(), Renderer::When::Changed)) << "the pace is due";
        }
        EXPECT_EQ(differsFromAFullDraw(t, view), 0) << "what is shown is the scene as it stands";
        t.harness_.release();
    }
}

// Left alone longer, idle animation is drawn at the calmer pace; input brings the quicker one back.
TEST(RedrawTest, LongAtRestChangesWaitForTheCalmerPaceUntilInputComes) {
    FakePace pace;
    FramePace::calmInterval = 0.2f;
    FarmView t;
    t.buildScene();
    std::unique_ptr<SdlOffscreen> shown = t.partialView();
    SdlOffscreen& view = *shown;
    ASSERT_TRUE(view.ok()) << view.error();
    EXPECT_TRUE(view.draw(t.harness_.scene(), Renderer::When::Changed));
    float x = -3;
    auto moved = [&](double after) {
        FakePace::pass(after);
        x += 0.1f;
        t.corn_->transform().setPosition({x, -0.8f, -1});
        t.harness_.frame();
        return view.draw(t.harness_.scene(), Renderer::When::Changed);
    };
    FakePace::pass(1);
    EXPECT_TRUE(moved(0)) << "a second at rest: the pace is due";
    EXPECT_TRUE(moved(0.06)) << "before the calm: the quicker pace";
    FakePace::pass(FramePace::calmAfter);
    EXPECT_TRUE(moved(0));
    EXPECT_FALSE(moved(0.06)) << "in the calm the quicker pace is not enough";
    EXPECT_FALSE(moved(0.06));
    EXPECT_TRUE(moved(0.1)) << "the calmer pace is due";
    t.harness_.moveScreen({300, 200});
    t.harness_.frame();
    EXPECT_TRUE(moved(0)) << "input is drawn at once";
    FakePace::pass(0.6);
    EXPECT_TRUE(moved(0)) << "after input the quicker pace is back";
    EXPECT_TRUE(moved(0.06));
    EXPECT_EQ(differsFromAFullDraw(t, view), 0) << "what is shown is the scene as it stands";
    t.harness_.release();
}

// Pictures piled on each other, drawn only where nothing opaque above hides them, give the pixels of drawing
// every one of them in full (all 32 bits): opaque and see-through, tinted, turned, mirrored, and an interface
// on top.
TEST(RedrawTest, LeavingOutWhatOpaquePicturesHideKeepsEveryPixel) {
    FarmView t;
    t.buildScene();
    t.harness_.build([&](Scene& s) {
        for (int i = 0; i < 60; ++i) {
            const char* kinds[] = {"corn", "plot", "red"};
            GameObject* g =
                t.sprite(s, kinds[i % 3], {-4.5f + (i % 12) * 0.8f, -2 + (i / 12) * 0.9f, -2 - i * 0.01f});
            auto* r = g->getComponent<SpriteRenderer>();
            if (i % 7 == 0) r->color = {1, 1, 1, 0.6f};
            if (i % 5 == 0) r->color = {0.4f, 0.8f, 1, 1};
            if (i % 11 == 0) g->transform().setLocalRotation(20);
            if (i % 13 == 0) r->flipX = true;
        }
    });
    t.harness_.frame();
    SdlOffscreen culled(W, H, t.pictures_);
    culled.draw(t.harness_.scene());
    EXPECT_GT(culled.painter().batchStats().skipped, 0) << "some pictures are wholly hidden";
    EXPECT_GT(culled.painter().batchStats().pieces, 0) << "some are drawn only in part";
    EXPECT_GT(culled.painter().batchStats().blended, 0) << "copies blended by our own blitter";
    auto differ = [](SDL_Surface* a, SDL_Surface* b) {
        int n = 0;
        for (int y = 0; y < H; ++y) {
            auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
            auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
            for (int x = 0; x < W; ++x) n += ra[x] != rb[x];
        }
        return n;
    };
    // Every step drawn whole by SDL; and leaving out as before but with SDL's blits and fills.
    SdlOffscreen whole(W, H, t.pictures_);
    whole.painter().setCulling(false);
    whole.draw(t.harness_.scene());
    EXPECT_EQ(differ(culled.surface(), whole.surface()), 0);
    SdlOffscreen sdlBlits(W, H, t.pictures_);
    sdlBlits.painter().setOwnBlend(false);
    sdlBlits.draw(t.harness_.scene());
    EXPECT_EQ(sdlBlits.painter().batchStats().blended, 0);
    EXPECT_EQ(differ(culled.surface(), sdlBlits.surface()), 0);
}

// Shapes filled row by row, and made in parts, come out exactly as shading every pixel made them.
TEST(ShapeRasterTest, RowFilledAndTiledShapesMatchPerPixelShading) {
    PictureLibrary lib;
    lib.loadText(R"({"pictures":{
        "rect":    {"shape":"rect","size":[2,1],"fill":"#6FA84A"},
        "framed":  {"shape":"rect","size":[2,1],"fill":"#6FA84A","outline":"#000000","outlineWidth":0.1},
        "round":   {"shape":"roundrect","size":[1.6,1],"fill":"#8B5A2B","outline":"#5C3A1A","outlineWidth":0.05,"radius":0.2},
        "hill":    {"shape":"ellipse","size":[7.5,1],"fill":"#8BC34A"},
        "ring":    {"shape":"ellipse","size":[1,1],"fill":"#FFFFFF80","outline":"#000000","outlineWidth":0.2},
        "tall":    {"shape":"ellipse","size":[0.3,2],"fill":"#4FC3F7","outline":"#01579B","outlineWidth":0.02},
        "hollow":  {"shape":"roundrect","size":[1,1],"fill":"#00000000","outline":"#FF0000","outlineWidth":0.1,"radius":0.3}
    }})");
    const struct {
        const char* name;
        int w, h;
    } sizes[] = {{"rect", 37, 18},  {"framed", 64, 33}, {"round", 91, 57}, {"round", 8, 5},
                 {"hill", 720, 96}, {"hill", 31, 4},    {"ring", 65, 65},  {"ring", 3, 3},
                 {"tall", 11, 140}, {"hollow", 50, 50}, {"hollow", 51, 49}};
    auto pixels = [](SDL_Surface* s, int x, int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    };
    for (const auto& c : sizes) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        const Picture& pic = lib.get(c.name);
        RenderPath::legacy = true;
        SDL_Surface* shaded = SdlRaster::shape(pic, c.w, c.h);
        RenderPath::legacy = false;
        SDL_Surface* filled = SdlRaster::shape(pic, c.w, c.h);
        SDL_Rect part{c.w / 3, c.h / 4, c.w / 2 + 1, c.h / 2 + 1};
        SDL_Surface* tile = SdlRaster::shapePart(pic, c.w, c.h, part);
        ASSERT_TRUE(shaded && filled && tile);
        int differ = 0, tileDiffer = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                differ += pixels(shaded, x, y) != pixels(filled, x, y);
                if (x >= part.x && y >= part.y && x < part.x + part.w && y < part.y + part.h)
                    tileDiffer += pixels(shaded, x, y) != pixels(tile, x - part.x, y - part.y);
            }
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(tileDiffer, 0);
        SDL_FreeSurface(shaded);
        SDL_FreeSurface(filled);
        SDL_FreeSurface(tile);
    }
}

}  // namespace
}  // namespace lark
