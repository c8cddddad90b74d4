/*
 * Builds one fixed scene of sprites and interface elements, draws it into a 640 x 360 offscreen
 * view and checks the result by reading pixels back. The fixture holds the harness that runs the
 * scene and the picture library that the view draws from. Each test calls buildScene first, then
 * creates its own view and draws. Small helpers turn world and interface coordinates into pixels,
 * so the layout in buildScene and the positions probed in the tests must be changed together.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/render/Camera.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlOffscreen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/Harness.h"

namespace lark {
namespace {

constexpr int W = 640, H = 360;  // 36 pixels per world unit with the camera's size of 5
const Color background{0.2f, 0.4f, 0.8f, 1};

// Compares channel by channel and ignores alpha. The default tolerance is about 15 steps of 255,
// enough for rounding and blending but far below the distance between the colours used in the
// scene.
bool near(Color a, Color b, float tolerance = 0.06f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string show(Color c) {
    std::ostringstream s;
    s << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    return s.str();
}

// A known scene drawn offscreen: sprites of every kind, sorting cases and an interface with text and a bar.
class ScreenshotSceneTest : public ::testing::Test {
protected:
    // Sizes are in world units, so a 2 x 2 picture covers 72 x 72 pixels in this view. The layers
    // of "pair" both end up 1 x 1, since the 2 x 2 red is scaled by 0.5, which puts green on the
    // left half and red on the right.
    ScreenshotSceneTest() : harness_(options()), pictures_(log_) {
        pictures_.loadText(R"({"pictures":{
            "red":   {"shape":"rect","size":[2,2],"fill":"#FF0000"},
            "blue":  {"shape":"rect","size":[2,2],"fill":"#0000FF"},
            "green": {"shape":"rect","size":[1,1],"fill":"#00FF00"},
            "white": {"shape":"rect","size":[1,1],"fill":"#FFFFFF"},
            "black": {"shape":"rect","size":[2,2],"fill":"#000000"},
            "yellow":{"shape":"rect","size":[1,1],"fill":"#FFFF00"},
            "corn":  {"emoji":"🌽","size":[2,2]},
            "ring":  {"shape":"ellipse","size":[2,2],"fill":"#FFFFFF","outline":"#000000","outlineWidth":0.25},
            "pair":  {"size":[2,1],"layers":[{"picture":"green","offset":[-0.5,0]},{"picture":"red","offset":[0.5,0],"scale":0.5}]}
        }})");
    }

    // Static because the constructor calls it to initialise harness_, before the members exist.
    static Harness::Options options() {
        Harness::Options o;
        o.screenWidth = W;
        o.screenHeight = H;
        return o;
    }

    // The picture's name also serves as the object's name. The size comes from the library, so a
    // name it does not know gets the placeholder's size and is reported to log_ here already.
    GameObject* sprite(Scene& s, const std::string& picture, Vec3 at, const std::string& layer = "Default",
                       int order = 0) {
        GameObject* g = s.createObject(picture);
        g->transform().setPosition(at);
        g->addComponent<SpriteRenderer>(picture, layer, order)->size = pictures_.nativeSize(picture);
        return g;
    }

    // Works in two ways. Directly under a canvas the rect is placed by its bottom left corner and
    // size, in reference pixels. Under any other parent it is stretched over that parent, and
    // bottomLeft and size are not used, which is why such calls pass {}.
    GameObject* uiRect(Scene& s, GameObject* parent, const std::string& name, Vec2 bottomLeft, Vec2 size) {
        GameObject* g = s.createObject(name, parent);
        RectTransform& rt = RectTransform::of(*g);
        if (parent->getComponent<Canvas>()) {
            rt.setAnchors({0, 0}, {0, 0});
            rt.pivot = {0, 0};
            // With both anchors at one point, sizeDelta is the full size of the rect.
            rt.sizeDelta = size;
            rt.setAnchoredPosition(bottomLeft);
        } else {
            rt.setAnchors({0, 0}, {1, 1});
            // With the anchors at the parent's corners, sizeDelta is what is added to the parent's
            // size, so zero means the same size.
            rt.sizeDelta = {0, 0};
            rt.setAnchoredPosition({0, 0});
        }
        return g;
    }

    void buildScene() {
        // A size of 5 shows 10 units from top to bottom, and at 36 pixels a unit about 17.8 from
        // side to side. Sprites must stay within roughly 8.9 of the centre in x and 5 in y to be
        // seen.
        GameObject* cam = harness_.addCamera({0, 0}, 5);
        cam->getComponent<Camera>()->background = background;
        harness_.build([&](Scene& s) {
            sprite(s, "red", {-6, 2, 0});
            sprite(s, "corn", {-2, 2, 0});
            sprite(s, "no_such_picture", {2, 2, 0})->getComponent<SpriteRenderer>()->size = Vec2{1, 1};
            // Layer beats order: green on "move" is above blue with a higher order on "Default".
            sprite(s, "blue", {6, 2, 0}, "Default", 5);
            // Green is half as wide as blue, so both stay visible: green in the middle, blue in a
            // band around it.
            sprite(s, "green", {6, 2, 0}, "move", 0);
            // Same layer and order: nearer the camera (smaller z) is in front.
            sprite(s, "black", {-6, -2, 0});
            // White is smaller than black and created after it, so it would show at the centre if
            // depth were ignored.
            sprite(s, "white", {-6, -2, 3});
            // Order beats depth.
            sprite(s, "yellow", {-3, -2, 3}, "Default", 2);
            // Blue is nearer the camera, created later and larger, so it would hide yellow
            // completely if order did not come first.
            sprite(s, "blue", {-3, -2, -3}, "Default", 1);
            sprite(s, "ring", {0, -2, 0});
            GameObject* flipped = sprite(s, "pair", {3, -2, 0});
            flipped->getComponent<SpriteRenderer>()->flipX = true;

            GameObject* canvas = s.createObject("Canvas");
            canvas->addComponent<Canvas>(Canvas::RenderMode::ScreenSpace, "UI", 0);
            RectTransform::of(*canvas);
            GameObject* panel = uiRect(s, canvas, "Panel", {20, 20}, {600, 100});
            panel->addComponent<Image>()->color = {1, 1, 1, 1};
            GameObject* label = uiRect(s, panel, "Label", {}, {});
            Text* t = label->addComponent<Text>("Hàng hóa", 60);
            t->color = {0, 0, 0, 1};
            t->alignment = TextAnchor::MiddleLeft;
            GameObject* bar = uiRect(s, canvas, "Bar", {700, 20}, {500, 60});
            bar->addComponent<Image>()->color = {0.2f, 0.2f, 0.2f, 1};
            GameObject* fill = uiRect(s, bar, "Fill", {}, {});
            Image* f = fill->addComponent<Image>();
            f->color = {0, 1, 0, 1};
            // A quarter of 500 is 125 reference pixels, so the fill ends at 825. The probes at 750
            // and 1000 lie on either side of that.
            f->setFillAmount(0.25f);
            GameObject* faded = uiRect(s, canvas, "Faded", {700, 600}, {100, 100});
            faded->addComponent<Image>()->color = {1, 0, 0, 1};
            // Half of red over the background gives 0.5 + 0.1 = 0.6 red, 0.2 green and 0.4 blue,
            // the colour the probe expects.
            faded->addComponent<CanvasGroup>()->alpha = 0.5f;
            // A mask clips its subtree: the big child shows only inside the mask's rect.
            GameObject* mask = uiRect(s, canvas, "Mask", {1000, 400}, {100, 100});
            mask->addComponent<RectMask>();
            GameObject* big = uiRect(s, mask, "Big", {}, {});
            // The 200 comes on top of the mask's own 100, so the child is 300 a side and reaches
            // well past the mask. Without that overhang the "masked off" probe would prove
            // nothing.
            RectTransform::of(*big).sizeDelta = {200, 200};
            big->addComponent<Image>()->color = {1, 1, 0, 1};

            // A world-space canvas sorts with the sprites: order 10 on "Default" covers a sprite of order 0.
            sprite(s, "green", {8, -0.5f, 0});
            GameObject* popup = s.createObject("Popup");
            popup->transform().setPosition({8, -0.5f, 0});
            // Brings 100 canvas units down to 1 world unit, or 36 pixels, just the size of the
            // green sprite beneath.
            popup->transform().setLocalScale({0.01f, 0.01f, 1});
            popup->addComponent<Canvas>(Canvas::RenderMode::WorldSpace, "Default", 10);
            RectTransform::of(*popup).sizeDelta = {100, 100};
            GameObject* card = uiRect(s, popup, "Card", {0, 0}, {100, 100});
            card->addComponent<Image>()->color = {1, 0, 0, 1};
        });
        harness_.frame();
    }

    // Screen pixels of a world point at this view.
    static int sx(float x) { return static_cast<int>(W / 2 + x * 36); }
    // World y points up and pixel rows run down, hence the minus: sy(2) is 180 - 72 = 108.
    static int sy(float y) { return static_cast<int>(H / 2 - y * 36); }
    // Screen pixels of a reference point (the interface scales by height: 0.5 here), y up from the bottom.
    static int ux(float x) { return static_cast<int>(x * 0.5f); }
    // Measured from the bottom edge: uy(50) is 360 - 25 = 335.
    static int uy(float y) { return static_cast<int>(H - y * 0.5f); }

    Harness harness_;
    // Must stay declared before pictures_, because members are initialised in this order and the
    // library is constructed with the log.
    std::ostringstream log_;
    PictureLibrary pictures_;
};

TEST_F(ScreenshotSceneTest, SpritesDrawInTheirColoursAtTheirPlaces) {
    buildScene();
    SdlOffscreen view(W, H, pictures_);
    ASSERT_TRUE(view.ok()) << view.error();
    view.draw(harness_.scene());

    struct Probe {
        const char* what;
        int x, y;
        Color want;
    };
    // Offsets are chosen to fall clearly inside one area. The ring has a radius of 36 pixels and
    // an outline of 0.25 * 36 = 9, so 32 from the centre is in the outline. Around x = 6, green
    // ends at 18 pixels and blue at 36, so 25 hits blue only. The popup ends at 18, so 22 is
    // already background.
    const Probe probes[] = {
        {"background", 5, 5, background},
        {"red square centre", sx(-6), sy(2), {1, 0, 0, 1}},
        {"just outside the red square", sx(-6) + 40, sy(2), background},
        {"magenta cross of an unknown picture", sx(2), sy(2), {1, 0, 1, 1}},
        {"move layer above Default", sx(6), sy(2), {0, 1, 0, 1}},
        {"Default of higher order around it", sx(6) + 25, sy(2), {0, 0, 1, 1}},
        {"nearer z in front", sx(-6), sy(-2), {0, 0, 0, 1}},
        {"order beats depth", sx(-3), sy(-2), {1, 1, 0, 1}},
        {"ellipse fill", sx(0), sy(-2), {1, 1, 1, 1}},
        {"ellipse outline", sx(0) + 32, sy(-2), {0, 0, 0, 1}},
        {"ellipse leaves its corners", sx(-1) + 2, sy(-1) + 2, background},
        // Flipped on x: the big green layer moves to the right, the small red one to the left.
        {"mirrored composite, green", sx(3.5f), sy(-2), {0, 1, 0, 1}},
        {"mirrored composite, red", sx(2.5f), sy(-2), {1, 0, 0, 1}},
        {"bar fill inside its share", ux(700 + 500 * 0.1f), uy(50), {0, 1, 0, 1}},
        {"bar beyond the fill", ux(700 + 500 * 0.6f), uy(50), {0.2f, 0.2f, 0.2f, 1}},
        {"canvas group at half alpha", ux(750), uy(650), {0.6f, 0.2f, 0.4f, 1}},
        {"panel behind the text", ux(600), uy(30), {1, 1, 1, 1}},
        {"inside the mask", ux(1050), uy(450), {1, 1, 0, 1}},
        {"masked off", ux(1150), uy(450), background},
        {"world canvas above a lower-order sprite", sx(8), sy(-0.5f), {1, 0, 0, 1}},
        {"world canvas keeps its world size", sx(8) + 22, sy(-0.5f), background},
    };
    for (const Probe& p : probes) {
        Color got = view.pixel(p.x, p.y);
        EXPECT_TRUE(near(got, p.want))
            << p.what << " at " << p.x << "," << p.y << ": " << show(got) << " instead of " << show(p.want);
    }
    EXPECT_NE(log_.str().find("no_such_picture"), std::string::npos) << "the unknown picture is reported";
}

TEST_F(ScreenshotSceneTest, ColourEmojiAndTextShowUp) {
    buildScene();
    SdlOffscreen view(W, H, pictures_);
    view.draw(harness_.scene());

    // The corn keeps its colours: yellow kernels and green leaves, inside its 72-pixel box only.
    int yellow = 0, green = 0;
    // The box is 2 units, or 72 pixels, a side: 5184 pixels in all, so the counts demanded below
    // leave room for shading and for other drawings of the glyph.
    for (int y = sy(2) - 36; y < sy(2) + 36; ++y)
        for (int x = sx(-2) - 36; x < sx(-2) + 36; ++x) {
            Color c = view.pixel(x, y);
            // The two tests cannot both hold for a pixel, as one needs red above 0.8 and the other
            // below 0.6.
            if (c.r > 0.8f && c.g > 0.6f && c.b < 0.4f) ++yellow;
            if (c.g > 0.5f && c.r < 0.6f && c.b < 0.4f) ++green;
        }
    EXPECT_GT(yellow, 300);
    EXPECT_GT(green, 100);
    EXPECT_TRUE(near(view.pixel(sx(-2) - 34, sy(2) - 34), background)) << "the emoji fits its box";

    // Dark text on the white panel: glyph pixels from the left edge (middle-left), none in the right half.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1, dark = 0;
    // The scan has to stay on the panel, which covers columns 10 to 309 and rows 300 to 349. The
    // background's red is only 0.2, so pixels outside the panel would count as dark text.
    for (int y = uy(120); y < uy(20); ++y)
        for (int x = ux(20); x < ux(620); ++x)
            if (view.pixel(x, y).r < 0.3f) {
                // Besides counting, this grows the box around all dark pixels, from which the
                // checks below read the text's alignment and height.
                ++dark;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    EXPECT_GT(dark, 200);
    EXPECT_LE(left, ux(20) + 6);
    // ux(320) is 160, the middle of the panel.
    EXPECT_LT(right, ux(320));
    // 60 reference pixels at half scale: letters and their marks span most of the 30-pixel size.
    EXPECT_GE(bottom - top, 20);
    // The panel runs from 20 to 120 in reference pixels, so its middle is at 70, which is row 325.
    // The slack of 6 allows for marks above and below the letters, which shift the middle of the
    // ink.
    EXPECT_NEAR((top + bottom) / 2.0, uy(70), 6);
}

TEST_F(ScreenshotSceneTest, SavesTheFrameAsPng) {
    buildScene();
    SdlOffscreen view(W, H, pictures_);
    view.draw(harness_.scene());
    // The process id in the name keeps test runs going on at the same time from writing to the
    // same file.
    auto file = std::filesystem::temp_directory_path() / ("lark_shot_" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(view.savePng(file.string(), error)) << error;
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    std::filesystem::remove(file);
    // A directory that does not exist makes the write fail, which must show both in the return
    // value and in the error text.
    EXPECT_FALSE(view.savePng("/nonexistent-dir/x.png", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(ScreenshotSceneTest, CachedTexturesAreReusedAcrossFrames) {
    buildScene();
    SdlOffscreen view(W, H, pictures_);
    view.draw(harness_.scene());
    // The first draw fills the cache. The scene does not change afterwards, so any growth in later
    // frames would mean that a texture was made again instead of being found.
    std::size_t first = view.painter().cachedTextures();
    for (int i = 0; i < 3; ++i) {
        harness_.frame();
        view.draw(harness_.scene());
    }
    EXPECT_EQ(view.painter().cachedTextures(), first);
    // Guards against passing for the wrong reason: a view that drew nothing would also keep a
    // constant cache. The scene holds 12 sprites.
    EXPECT_GT(view.renderer().stats().sprites, 10);
}

}  // namespace
}  // namespace lark
