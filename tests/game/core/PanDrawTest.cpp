#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/SdlOffscreen.h"
#include "game/core/FarmHarness.h"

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

// A player drags the farm one way and back, drawn as the window draws it: the pixels kept from the last
// frame moved along, only what came in and what did not move with the farm drawn again. Every frame shows
// the pixels of the farm drawn in full.
TEST(PanDrawing, aDragAcrossTheFarmAndBackShowsEveryFrameAsDrawnInFull) {
    lark::Harness::Options o;
    o.screenWidth = 1280;
    o.screenHeight = 720;
    FarmHarness h(o);
    h.confirmedTutorial(10, 0);
    h.takeTodaysDailyReward();
    h.startFarm();
    h.tick(1.5f);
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

}  // namespace
}  // namespace lm
