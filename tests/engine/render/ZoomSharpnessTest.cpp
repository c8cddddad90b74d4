#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlOffscreen.h"
#include "engine/render/SpriteRenderer.h"

namespace lark {
namespace {

// One picture in the middle of a white 1280 x 720 view, 72 pixels per world unit at camera size 5.
class ZoomedPicture {
public:
    explicit ZoomedPicture(const std::string& picture, float size) : lib_(log_) {
        Screen::setSize(1280, 720);
        lib_.loadText(R"({"pictures":{
            "ball": {"emoji":"🟢","size":[1,1]},
            "dot":  {"shape":"ellipse","size":[1,1],"fill":"#2E7D32"}}})");
        Scene& s = engine_.scene();
        s.build([&] {
            cam_ = s.createObject("camera");
            cam_->transform().setPosition({0, 0, -40});
            cam_->addComponent<Camera>()->background = {1, 1, 1, 1};
            s.createObject("it")->addComponent<SpriteRenderer>(picture)->size = Vec2{size, size};
        });
    }
    void zoom(float orthographicSize) { cam_->getComponent<Camera>()->orthographicSize = orthographicSize; }
    Scene& scene() { return engine_.scene(); }
    const PictureLibrary& pictures() const { return lib_; }

private:
    std::ostringstream log_;
    PictureLibrary lib_;
    Engine engine_;
    GameObject* cam_ = nullptr;
};

// Pixels between the white around the picture and its inside, on the rows through its middle: how wide
// its left and right edges are drawn, together, on average.
float edgePixels(SdlOffscreen& view) {
    auto ink = [&](int x, int y) {
        Color c = view.pixel(x, y);
        return (3 - c.r - c.g - c.b) / 3;
    };
    float inside = std::max(ink(view.width() / 2, view.height() / 2), 1e-3f);
    int n = 0, rows = 0;
    for (int y = view.height() / 2 - 20; y <= view.height() / 2 + 20; ++y, ++rows)
        for (int x = 0; x < view.width(); ++x) {
            float k = ink(x, y) / inside;
            if (k > 0.05f && k < 0.95f) ++n;
        }
    return static_cast<float>(n) / rows;
}

struct SharpCase {
    const char* name;
    const char* picture;
    float zoomedSize;  // the camera's orthographic size, 5 unzoomed
};

class ZoomSharpness : public ::testing::TestWithParam<SharpCase> {};

// A picture seen zoomed in has edges as fine as one drawn at that size: about a pixel, not the zoom's
// factor wider. The emoji's own bitmap is 136 pixels, so the picture at 1.9 units is shown at its size.
TEST_P(ZoomSharpness, edgesStayAboutAPixelWideWhenZoomedIn) {
    const SharpCase& c = GetParam();
    ZoomedPicture at(c.picture, 1.9f);
    SdlOffscreen view(1280, 720, at.pictures());
    ASSERT_TRUE(view.ok()) << view.error();
    view.draw(at.scene());
    float plain = edgePixels(view);
    at.zoom(c.zoomedSize);
    view.draw(at.scene());
    float zoomed = edgePixels(view);
    EXPECT_GT(plain, 0);
    EXPECT_LE(zoomed, plain + 1.5f) << "at " << 5 / c.zoomedSize << " times, " << plain
                                    << " edge pixels unzoomed";
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoomSharpness,
                         ::testing::Values(SharpCase{"emojiTwice", "ball", 2.5f},
                                           SharpCase{"emojiFourTimes", "ball", 1.25f},
                                           SharpCase{"shapeFourTimes", "dot", 1.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Zooming makes a texture per scale step rather than one per frame, and once the zoom stops the next frame
// is drawn again, exactly as a frame drawn at that zoom from the start.
TEST(ZoomSteps, aZoomEndsLookingAsIfDrawnAtItsSize) {
    ZoomedPicture at("ball", 1.9f);
    SdlOffscreen view(1280, 720, at.pictures());
    ASSERT_TRUE(view.ok()) << view.error();
    view.draw(at.scene(), Renderer::When::Changed);
    const int frames = 40;
    const float from = 5, to = 1.3f;
    for (int i = 1; i <= frames; ++i) {
        at.zoom(from + (to - from) * i / frames);
        EXPECT_TRUE(view.draw(at.scene(), Renderer::When::Changed));
    }
    EXPECT_LT(view.painter().cachedTextures(), std::size_t{frames / 2})
        << "a zoom of nearly two octaves crosses about sixteen steps";
    // The camera stands still: one more frame to make the picture at its own size, then rest.
    EXPECT_TRUE(view.draw(at.scene(), Renderer::When::Changed));
    EXPECT_FALSE(view.draw(at.scene(), Renderer::When::Changed));

    ZoomedPicture direct("ball", 1.9f);
    direct.zoom(to);
    SdlOffscreen fresh(1280, 720, direct.pictures());
    fresh.draw(direct.scene());
    int differ = 0;
    for (int y = 0; y < 720; y += 3)
        for (int x = 0; x < 1280; x += 3) {
            Color a = view.pixel(x, y), b = fresh.pixel(x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.01f) ++differ;
        }
    EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace lark
