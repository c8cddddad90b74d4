#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace lark
