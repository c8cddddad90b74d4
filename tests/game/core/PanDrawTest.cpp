#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlOffscreen.h"
#include "engine/ui/Button.h"
#include "game/core/FarmHarness.h"
#include "game/field/FieldHarness.h"

namespace lm {
namespace {

using test::FarmHarness;

int differingPixels(SDL_Surface* a, SDL_Surface* b) {
    int differ = 0;
    for (int y = 0; y < a->h; ++y) {
        auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) differ += (ra[x] & 0xffffff) != (rb[x] & 0xffffff);
    }
    return differ;
}

// The window's size, so the pixels compared are the window's.
lark::Harness::Options windowSized() {
    lark::Harness::Options o;
    o.screenWidth = 1280;
    o.screenHeight = 720;
    return o;
}

// A farm past the tutorial at level 10, its daily reward taken, settled on screen.
void startAtLevel10(FarmHarness& h) {
    h.confirmedTutorial(10, 0);
    h.takeTodaysDailyReward();
    h.startFarm();
    h.tick(1.5f);
}

// A player drags the farm one way and back, drawn as the window draws it: the pixels kept from the last
// frame moved along, only what came in and what did not move with the farm drawn again. Every frame shows
// the pixels of the farm drawn in full.
TEST(PanDrawing, aDragAcrossTheFarmAndBackShowsEveryFrameAsDrawnInFull) {
    FarmHarness h(windowSized());
    startAtLevel10(h);
    lark::SdlOffscreen view(1280, 720, test::gamePictures());
    ASSERT_TRUE(view.ok()) << view.error();
    view.renderer().setPartial(true);
    view.draw(h.scene(), lark::Renderer::When::Changed);
    lark::SdlOffscreen whole(1280, 720, test::gamePictures());
    const struct { lark::Vec2 from, to; } drags[] = {{{900, 450}, {450, 350}}, {{450, 350}, {900, 450}}};
    int frames = 0, scrolled = 0;
    for (const auto& drag : drags) {
        h.pressScreen(drag.from);
        h.frame();
        for (int i = 1; i <= 48; ++i) {
            lark::Vec2 at = drag.from + (drag.to - drag.from) * (i / 48.0f);
            h.moveScreen({std::floor(at.x), std::floor(at.y)});
            h.frame();
            if (!view.draw(h.scene(), lark::Renderer::When::Changed)) continue;
            ++frames;
            SDL_Point d = view.renderer().lastScroll();
            scrolled += d.x != 0 || d.y != 0;
            whole.draw(h.scene());
            EXPECT_EQ(differingPixels(view.surface(), whole.surface()), 0) << "frame " << frames;
        }
        h.release();
        h.frame();
    }
    EXPECT_GT(scrolled, frames / 2) << "most of the pan's frames move the kept pixels";
}

// A player opens the shop and drags a tab's list one way and back, slowly and fast, then flicks it: the
// list's kept pixels are moved inside its clip and only what they do not explain is drawn. Every frame
// shows the pixels of the shop drawn in full.
TEST(PanDrawing, aShopListDraggedShowsEveryFrameAsDrawnInFull) {
    FarmHarness h(windowSized());
    startAtLevel10(h);
    lark::GameObject* shop = h.scene().find("btnShop");
    ASSERT_NE(shop, nullptr);
    shop->getComponent<lark::Button>()->click();
    h.tick(1.0f);
    lark::SdlOffscreen view(1280, 720, test::gamePictures());
    ASSERT_TRUE(view.ok()) << view.error();
    view.renderer().setPartial(true);
    view.draw(h.scene(), lark::Renderer::When::Changed);
    lark::SdlOffscreen whole(1280, 720, test::gamePictures());
    const struct {
        lark::Vec2 from, to;
        int frames;
    } drags[] = {{{900, 400}, {300, 400}, 36}, {{300, 410}, {1000, 390}, 90}, {{800, 400}, {500, 400}, 6}};
    int frames = 0, scrolled = 0;
    auto drawn = [&](const char* what) {
        if (!view.draw(h.scene(), lark::Renderer::When::Changed)) return;
        ++frames;
        SDL_Point d = view.renderer().lastScroll();
        scrolled += d.x != 0 || d.y != 0;
        whole.draw(h.scene());
        EXPECT_EQ(differingPixels(view.surface(), whole.surface()), 0) << what << ", frame " << frames;
    };
    for (const auto& drag : drags) {
        h.pressScreen(drag.from);
        h.frame();
        for (int i = 1; i <= drag.frames; ++i) {
            h.moveScreen(drag.from + (drag.to - drag.from) * (static_cast<float>(i) / drag.frames));
            h.frame();
            drawn("dragging");
        }
        h.release();
        // The list glides on after a fast drag.
        for (int i = 0; i < 40; ++i) {
            h.frame();
            drawn("gliding");
        }
    }
    EXPECT_GT(scrolled, frames / 2) << "most of the drag's frames move the list's kept pixels";
}

// A player plants a quick crop and watches it grow: each new stage brings the growth effect's sparkles,
// gone a second and a half later. Drawn as the window draws it, every frame shows the pixels of the farm
// drawn in full, and the frames where pictures came or went are drawn only round them.
TEST(PanDrawing, aCropGrowingWithItsSparklesShowsEveryFrameAsDrawnInFull) {
    test::FieldHarness h;
    h.prepare(10, 500);
    h.start();
    h.hub().dataNongSan.data[0].timept = 6;
    h.tap(h.plot("Odat dat", 0)->gameObject());
    h.tick(0.1f);
    h.tap(h.find("seed0"));
    h.tick(0.6f);
    ASSERT_EQ(h.plot("Odat dat", 0)->ttodat, "caypt");
    lark::SdlOffscreen view(1280, 720, test::gamePictures());
    ASSERT_TRUE(view.ok()) << view.error();
    view.renderer().setPartial(true);
    view.draw(h.scene(), lark::Renderer::When::Changed);
    lark::SdlOffscreen whole(1280, 720, test::gamePictures());
    std::size_t steps = whole.renderer().steps(h.scene()).size();
    int frames = 0, cameOrWent = 0, inAreas = 0;
    for (int i = 0; i < 8 * 60; ++i) {
        h.frame();
        if (!view.draw(h.scene(), lark::Renderer::When::Changed)) continue;
        ++frames;
        std::size_t now = whole.renderer().steps(h.scene()).size();
        if (now != steps) {
            ++cameOrWent;
            const auto& areas = view.renderer().lastAreas();
            inAreas += areas.size() != 1 || areas[0].w != 1280 || areas[0].h != 720;
        }
        steps = now;
        whole.draw(h.scene());
        EXPECT_EQ(differingPixels(view.surface(), whole.surface()), 0) << "frame " << frames;
    }
    EXPECT_EQ(h.plot("Odat dat", 0)->ttodat, "thuhoach") << "the crop ripened";
    EXPECT_GE(cameOrWent, 4) << "sparkles came and went at each stage";
    EXPECT_EQ(inAreas, cameOrWent) << "those frames were drawn only round what changed";
}

}  // namespace
}  // namespace lm
