#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/PictureLibrary.h"
#include "engine/render/SdlOffscreen.h"
#include "engine/render/SdlPainter.h"

namespace lark {
namespace {

std::vector<Uint32> pixelsOf(SDL_Surface* s) {
    std::vector<Uint32> out;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    SDL_UnlockSurface(s);
    return out;
}

// A clock on screen makes a new text picture every second and never shows one again: the pictures of
// text lines stay within their bounds in count and bytes, and a line dropped is made again just as it was.
TEST(TextPictureCache, StaysWithinItsBoundsAndRemakesWhatItDropped) {
    SdlOffscreen view(320, 80);
    ASSERT_TRUE(view.ok()) << view.error();
    SdlPainter& painter = view.painter();
    TextStyle style;
    style.pixelSize = 28;
    style.outlinePx = 2;
    style.outlineColor = {0, 0, 0, 1};
    const SDL_FRect box{0, 0, 320, 80};
    auto shown = [&](const std::string& text) {
        painter.clear({0.2f, 0.5f, 0.3f, 1});
        painter.drawText(text, style, box, 1);
        painter.endFrame();
        return pixelsOf(view.surface());
    };
    const std::vector<Uint32> first = shown("12:34:56");

    std::size_t most = 0, mostBytes = 0;
    for (int second = 0; second < 2 * static_cast<int>(SdlPainter::textCacheEntries); ++second) {
        painter.drawText(std::to_string(second / 3600) + ":" + std::to_string(second / 60 % 60) + ":" +
                             std::to_string(second % 60) + "." + std::to_string(second),
                         style, box, 1);
        painter.endFrame();
        most = std::max(most, painter.cachedTextPictures());
        mostBytes = std::max(mostBytes, painter.cachedTextBytes());
    }
    EXPECT_LE(most, SdlPainter::textCacheEntries);
    EXPECT_LE(mostBytes, SdlPainter::textCacheBytes);
    EXPECT_LE(painter.cachedTextures(), SdlPainter::textCacheEntries);
    EXPECT_LE(painter.cachedBytes(), SdlPainter::textCacheBytes);
    EXPECT_TRUE(shown("12:34:56") == first) << "the line made again differs from the first";
}

// Zooms held at many sizes make a big picture again at each, and a long session holds many: the cache
// stays within its budget (over it only by the pictures of the last two frames, which it keeps), and a
// picture it dropped is made again just as it was.
TEST(PictureCache, AZoomThroughManySizesStaysWithinTheBudget) {
    SdlOffscreen view(640, 640);
    ASSERT_TRUE(view.ok()) << view.error();
    SdlPainter& painter = view.painter();
    Picture hill;
    hill.kind = PictureKind::Shape;
    hill.shape = ShapeKind::Ellipse;
    hill.size = {4, 3};
    hill.fill = {0.3f, 0.6f, 0.2f, 1};
    hill.outlineWidth = 0.1f;
    auto shown = [&](int px) {
        painter.clear({0.5f, 0.7f, 0.9f, 1});
        painter.drawPicture(hill, {320, 320, float(px), px * 0.75f}, {1, 1, 1, 1});
        painter.endFrame();
    };
    shown(600);
    const std::vector<Uint32> first = pixelsOf(view.surface());

    // 80 sizes of up to 1.1 MB each (twice that with the texture SDL draws from), each held for a few
    // frames so that it is not a passing size of an animation: several times the budget.
    const std::size_t largest = std::size_t(600) * 450 * 4 * 2;
    std::size_t most = 0;
    for (int px = 360; px < 600; px += 3) {
        for (int held = 0; held < 5; ++held) shown(px);
        most = std::max(most, painter.cachedBytes());
    }
    EXPECT_LE(most, SdlPainter::pictureBudget + 2 * largest);
    EXPECT_GT(most, SdlPainter::pictureBudget / 2) << "the sizes made should have filled the cache";
    shown(600);
    EXPECT_TRUE(pixelsOf(view.surface()) == first) << "the picture made again differs from the first";
}

// A picture shown at a new size every frame (a building pulsing, an effect growing) keeps only the size it
// shows, however long it goes on; a size shown for longer (a zoom held) stays for when it is shown again,
// and a size dropped is made again just as it was.
TEST(PictureCache, APictureGrowingEveryFrameKeepsOnlyTheSizeItShows) {
    std::ostringstream log;
    PictureLibrary pictures(log);
    ASSERT_TRUE(pictures.loadText(R"({"pictures":{
        "plot": {"shape":"roundrect","size":[1.6,1],"fill":"#8B5A2B","outline":"#5C3A1A","outlineWidth":0.05,"radius":0.2},
        "well": {"shape":"ellipse","size":[1,1],"fill":"#4A90D9"}
    }})"))
        << log.str();
    SdlOffscreen view(320, 240, pictures);
    ASSERT_TRUE(view.ok()) << view.error();
    SdlPainter& painter = view.painter();
    const Picture& plot = pictures.get("plot");
    const Picture& well = pictures.get("well");
    auto shown = [&](float plotWidth, float wellWidth) {
        painter.clear({0.2f, 0.5f, 0.3f, 1});
        painter.drawPicture(plot, {100, 100, plotWidth, plotWidth / 1.6f}, {1, 1, 1, 1});
        painter.drawPicture(plot, {100, 200, plotWidth / 2, plotWidth / 3.2f}, {1, 1, 1, 1});
        painter.drawPicture(well, {240, 120, wellWidth, wellWidth}, {1, 1, 1, 1});
        painter.endFrame();
        return pixelsOf(view.surface());
    };
    const std::vector<Uint32> first = shown(80, 60);
    for (int i = 0; i < 5; ++i) shown(80, 60);  // the well held at 60 for a while
    const std::size_t settled = painter.cachedTextures();
    std::size_t most = 0;
    for (int frame = 1; frame <= 120; ++frame) {
        // two plots grow a pixel a frame; the well is held at 90 for a few frames now and then
        shown(80.0f + frame, frame % 30 < 25 ? 90 : 60);
        most = std::max(most, painter.cachedTextures());
    }
    EXPECT_LE(most, settled + 4) << "one picture per size the plots grew through was kept";
    const std::size_t before = painter.cachedTextures();
    shown(200, 90);
    EXPECT_EQ(painter.cachedTextures(), before)
        << "the well's two held sizes stay, the plot's grown one is kept";
    EXPECT_TRUE(shown(80, 60) == first) << "pictures made again differ from the first";
}

// A button pulsing through the same few sizes over and over stops making them: after a few beats it
// draws from what it made, and what it shows is what a fresh painter would make.
TEST(PictureCache, APulseMakesItsSizesOnceNotEveryBeat) {
    std::ostringstream log;
    PictureLibrary pictures(log);
    ASSERT_TRUE(pictures.loadText(R"({"pictures":{
        "button": {"shape":"roundrect","size":[3,1],"fill":"#F39C12","outline":"#7E5109","outlineWidth":0.08,"radius":0.3}
    }})"))
        << log.str();
    SdlOffscreen view(320, 120, pictures), fresh(320, 120, pictures);
    ASSERT_TRUE(view.ok() && fresh.ok()) << view.error() << fresh.error();
    const Picture& button = pictures.get("button");
    auto shown = [&](SdlOffscreen& on, float width) {
        on.painter().clear({0.2f, 0.5f, 0.3f, 1});
        on.painter().drawPicture(button, {160, 60, width, width / 3}, {1, 1, 1, 1});
        on.painter().endFrame();
        return on.painter().madeLastFrame();
    };
    // A beat: 150 wide growing a pixel a frame to 155 and back.
    auto beat = [&] {
        int made = 0;
        for (float w : {150, 151, 152, 153, 154, 155, 154, 153, 152, 151}) made += shown(view, w);
        for (int rest = 0; rest < 20; ++rest) made += shown(view, 150);
        return made;
    };
    EXPECT_GE(beat(), 5) << "the first beat makes its sizes";
    // The sizes were dropped as passing steps; twice dropped and made again, they are kept.
    EXPECT_GE(beat(), 5);
    beat();
    EXPECT_EQ(beat(), 0);
    EXPECT_EQ(beat(), 0);
    shown(view, 153);
    shown(fresh, 153);
    EXPECT_TRUE(pixelsOf(view.surface()) == pixelsOf(fresh.surface()));
}

// Laid-out texts are remembered: the same words in another box, size, face or wrapping are laid out for
// that one, as a painter that never saw them would.
TEST(TextPictureCache, ALaidOutTextIsRememberedOnlyForItsOwnBoxAndStyle) {
    const std::string words = "Harvest the wheat before the rain comes";
    TextStyle base;
    base.pixelSize = 24;
    struct Case {
        const char* what;
        TextStyle style;
        SDL_FRect box;
    };
    TextStyle bigger = base, bold = base, single = base, spaced = base;
    bigger.pixelSize = 30;
    bold.face = FontFace::Bold;
    single.wrap = false;
    spaced.lineSpacing = 1.5f;
    const Case cases[] = {
        {"narrower box", base, {0, 0, 150, 160}},     {"shorter box", base, {0, 0, 300, 30}},
        {"bigger letters", bigger, {0, 0, 300, 160}}, {"bold", bold, {0, 0, 300, 160}},
        {"no wrapping", single, {0, 0, 300, 160}},    {"line spacing", spaced, {0, 0, 300, 160}},
    };
    auto drawn = [&](SdlOffscreen& view, const TextStyle& style, const SDL_FRect& box) {
        view.painter().clear({1, 1, 1, 1});
        view.painter().drawText(words, style, box, 1);
        view.painter().endFrame();
        return pixelsOf(view.surface());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SdlOffscreen seen(320, 160), fresh(320, 160);
        ASSERT_TRUE(seen.ok() && fresh.ok());
        drawn(seen, base, {0, 0, 300, 160});
        EXPECT_TRUE(drawn(seen, c.style, c.box) == drawn(fresh, c.style, c.box));
    }
}

}  // namespace
}  // namespace lark
