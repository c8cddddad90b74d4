/*
 * Loads the content's picture definitions and draws all of them in batches of 80, one batch to a
 * frame, on a 10 by 8 grid in an offscreen view. The finished pixels are then scanned for pure
 * magenta, and a hit is traced back through its grid cell to the picture's name. The library's log
 * must still be empty at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlOffscreen.h"
#include "engine/render/SpriteRenderer.h"

namespace lark {
namespace {

// Every picture the game's content defines loads, has its emoji in the font, and draws without the
// placeholder's magenta anywhere.
TEST(ScreenshotContentTest, EveryContentPictureDraws) {
    std::string path = std::string(LARK_CONTENT_DIR) + "/pictures.json";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path;
    std::ostringstream log;
    PictureLibrary lib(log);
    ASSERT_TRUE(lib.loadFile(path)) << log.str();
    std::vector<std::string> names = lib.names();
    ASSERT_FALSE(names.empty());

    float oldW = Screen::width(), oldH = Screen::height();
    // The cell arithmetic below rests on this size: 1600 / 10 columns gives 160 pixels, 1000 / 8
    // rows gives 125.
    Screen::setSize(1600, 1000);
    SdlOffscreen view(1600, 1000, lib);
    for (const std::string& n : names) {
        const Picture& p = lib.get(n);
        if (p.kind == PictureKind::Emoji) {
            EXPECT_TRUE(view.fonts().hasEmoji(p.glyphs)) << n << " " << p.glyphs;
        }
    }
    // Eighty to a frame, each scaled to fit a cell of the grid.
    for (std::size_t first = 0; first < names.size(); first += 80) {
        Engine engine;
        Scene& s = engine.scene();
        std::vector<std::string> drawn;
        s.build([&] {
            GameObject* cam = s.createObject("camera");
            cam->transform().setPosition({0, 0, -40});
            cam->addComponent<Camera>()->background = {0.4f, 0.6f, 0.3f, 1};
            for (std::size_t i = 0; i < 80 && first + i < names.size(); ++i) {
                const std::string& n = names[first + i];
                GameObject* g = s.createObject(n);
                g->transform().setPosition({-7.2f + (i % 10) * 1.6f, 4.2f - (i / 10) * 1.25f, 0});
                Vec2 size = lib.nativeSize(n);
                // The 1.0 keeps small pictures from being enlarged. A 2.8 x 1.1 picture gets k =
                // min(1, 0.5, 1) = 0.5 and is drawn 1.4 x 0.55.
                float k = std::min({1.0f, 1.4f / size.x, 1.1f / size.y});
                g->addComponent<SpriteRenderer>(n)->size = Vec2{size.x * k, size.y * k};
                drawn.push_back(n);
            }
        });
        view.draw(s);
        SDL_Surface* out = view.surface();
        for (int y = 0; y < out->h; ++y) {
            const Uint32* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(out->pixels) + y * out->pitch);
            for (int x = 0; x < out->w; ++x)
                if ((row[x] & 0xFFFFFF) == 0xFF00FF) {
                    // Turns the pixel into the index used when placing: x 500, y 300 gives 3 + 2 *
                    // 10 = 23. The last frame can hold fewer than 80 pictures, hence the bound
                    // check on drawn.
                    int cell = std::clamp(x / 160, 0, 9) + std::clamp(y / 125, 0, 7) * 10;
                    FAIL() << "placeholder drawn for '"
                           << (cell < static_cast<int>(drawn.size()) ? drawn[cell] : "?") << "'";
                }
        }
    }
    EXPECT_EQ(log.str(), "") << "nothing reported";
    Screen::setSize(oldW, oldH);
}

}  // namespace
}  // namespace lark
