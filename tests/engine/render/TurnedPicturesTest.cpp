#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/PictureLibrary.h"
#include "engine/render/SdlFonts.h"
#include "engine/render/SdlPainter.h"
#include "engine/render/TurnedPictures.h"

namespace lark {
namespace {

constexpr int W = 200, H = 150;

// Pictures with soft edges, outlines, holes and colour: what turned copies show.
const char* kPictures = R"({"pictures":{
    "ring":    {"shape":"ellipse","size":[1,0.7],"fill":"#F4D03F","outline":"#7D3C98","outlineWidth":0.12},
    "tile":    {"shape":"roundrect","size":[1.3,0.8],"fill":"#8B5A2B80","outline":"#5C3A1A","outlineWidth":0.06,"radius":0.2},
    "arrow":   {"shape":"polygon","size":[1,1],"fill":"#2E86C1","points":[[-0.5,-0.2],[0.1,-0.2],[0.1,-0.5],[0.5,0],[0.1,0.5],[0.1,0.2],[-0.5,0.2]]},
    "sparkle": {"emoji":"✨","size":[1,1]},
    "word":    {"text":"Lúa","size":[1.4,0.6],"color":"#C0392B"}
}})";

// A target surface with SDL's software renderer and a painter drawing into it.
struct Target {
    Target(Uint32 format, SdlFonts& fonts, bool own) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, format);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
        if (renderer) {
            painter = std::make_unique<SdlPainter>(renderer, fonts);
            painter->setTarget(surface);
            painter->setOwnBlend(own);
        }
    }
    ~Target() {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    bool ok() const { return painter != nullptr; }
    Uint32* row(int y) const {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPainter> painter;
};

// A background of every sort of pixel, alpha included, so the blend shows in every bit.
void paintNoise(Target& t, std::mt19937& rng) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) t.row(y)[x] = rng();
}

// Where two targets differ: the count, and the first pixel.
struct Difference {
    int pixels = 0;
    int x = -1, y = -1;
    Uint32 ours = 0, theirs = 0;
};
Difference compare(const Target& ours, const Target& theirs) {
    Difference d;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Uint32 a = ours.row(y)[x], b = theirs.row(y)[x];
            if (a == b) continue;
            if (d.pixels++ == 0) d.x = x, d.y = y, d.ours = a, d.theirs = b;
        }
    return d;
}

struct Copy {
    const char* picture;
    Placement at;
    Color tint;
};

// One frame of turned copies, drawn in a batch (as the renderer does) over the whole view, clipped to a
// rectangle, or within areas of whole cells.
enum class Cut { None, Clip, Areas };
void drawFrame(Target& t, const PictureLibrary& lib, const std::vector<Copy>& copies, Cut cut,
               const SDL_Rect& clip, const std::vector<SDL_Rect>& areas) {
    SdlPainter& p = *t.painter;
    p.setAreas(cut == Cut::Areas ? &areas : nullptr);
    p.beginBatch();
    if (cut == Cut::Clip) p.setClip(&clip);
    for (const Copy& c : copies) p.drawPicture(lib.get(c.picture), c.at, c.tint);
    p.endBatch();
    p.setClip(nullptr);
    p.setAreas(nullptr);
    SDL_RenderFlush(t.renderer);
    p.endFrame();
}

// Sets SDL's filter for textures made meanwhile, and puts back what was set before.
struct ScaleQuality {
    explicit ScaleQuality(const char* value) {
        const char* was = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY);
        had = was != nullptr;
        if (had) before = was;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, value);
    }
    ~ScaleQuality() {
        if (had)
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, before.c_str());
        else
            SDL_ResetHint(SDL_HINT_RENDER_SCALE_QUALITY);
    }
    bool had = false;
    std::string before;
};

struct Case {
    const char* name;
    Uint32 format;
    const char* scaleQuality;  // SDL's filter for scaled and turned copies
};

// Turned copies blended from one turned picture per picture, size, angle and mirroring give SDL's own
// pixels, all 32 bits of each: angles round the circle (multiples of 90 and near them among them), sizes
// with fractions, mirrored either way, at fractional and partly outside positions, tinted and see-through,
// clipped to a rectangle or to areas, over a noisy target, several frames reusing what the last made.
TEST(TurnedPicturesTest, TurnedCopiesGiveSdlsOwnPixelsBitForBit) {
    std::ostringstream log;
    PictureLibrary lib(log);
    ASSERT_TRUE(lib.loadText(kPictures)) << log.str();
    SdlFonts fonts;
    const Case cases[] = {
        {"ARGB, smooth", SDL_PIXELFORMAT_ARGB8888, "1"},
        {"ARGB, nearest", SDL_PIXELFORMAT_ARGB8888, "0"},
        {"XRGB, smooth", SDL_PIXELFORMAT_XRGB8888, "1"},
        {"XRGB, nearest", SDL_PIXELFORMAT_XRGB8888, "0"},
    };
    const char* names[] = {"ring", "tile", "arrow", "sparkle", "word"};
    const float angles[] = {1, -1, 45, 90, -90, 180, 270, 89.5f, 90.25f, 179.9f, 359, 12.3f, -33.7f, 0, 360};
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleQuality quality(c.scaleQuality);
        Target ours(c.format, fonts, true), theirs(c.format, fonts, false);
        ASSERT_TRUE(ours.ok() && theirs.ok()) << SDL_GetError();
        paintNoise(theirs, rng);
        std::memcpy(ours.surface->pixels, theirs.surface->pixels,
                    static_cast<std::size_t>(H) * ours.surface->pitch);
        int turned = 0;
        for (int frame = 0; frame < 24; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            std::uniform_real_distribution<float> u(0, 1);
            std::vector<Copy> copies;
            // A few shapes each at a few places: the copies of a frame share their turned pictures. The
            // last two are the first mirrored the other way, and a quarter pixel wider (the same whole
            // pixels, another centre).
            Copy first;
            for (int shape = 0; shape < 6; ++shape) {
                Copy proto;
                proto.picture = names[(frame + shape) % 5];
                float w = 6 + u(rng) * 50, h = 6 + u(rng) * 40;
                if (shape == 0) w = std::round(w), h = std::round(h);  // whole sizes too
                if (shape == 3) w = h = 20.5f;
                proto.at.w = (rng() % 3 == 0 ? -1 : 1) * w;
                proto.at.h = (rng() % 4 == 0 ? -1 : 1) * h;
                proto.at.angle = rng() % 3 == 0 ? u(rng) * 720 - 360 : angles[(frame * 4 + shape) % 15];
                if (shape == 0) first = proto;
                if (shape == 4) proto = first, proto.at.w = -proto.at.w;
                if (shape == 5) proto = first, proto.at.w += proto.at.w < 0 ? -0.25f : 0.25f;
                for (int place = 0; place < 3; ++place) {
                    Copy copy = proto;
                    copy.at.cx = u(rng) * (W + 40) - 20;
                    copy.at.cy = u(rng) * (H + 40) - 20;
                    if (place == 0) copy.at.cx = std::round(copy.at.cx), copy.at.cy = std::round(copy.at.cy);
                    if (place == 1 && frame % 3 == 0) copy.at.cx = -2.7f;  // truncated towards zero
                    copy.tint = {1, 1, 1, 1};
                    if (rng() % 2) copy.tint = {u(rng), u(rng), u(rng), 1};
                    if (rng() % 2) copy.tint.a = 0.05f + 0.95f * u(rng);
                    copies.push_back(copy);
                }
            }
            Cut cut = static_cast<Cut>(frame % 3);
            SDL_Rect clip{static_cast<int>(rng() % (W / 2)), static_cast<int>(rng() % (H / 2)),
                          40 + static_cast<int>(rng() % 120), 30 + static_cast<int>(rng() % 90)};
            // Disjoint rectangles of whole cells, one reaching past the view.
            const int C = SdlPainter::cellSize;
            std::vector<SDL_Rect> areas{
                {C, C, 8 * C, 5 * C}, {10 * C, 2 * C, 6 * C, 4 * C}, {2 * C, 8 * C, 24 * C, 12 * C}};
            drawFrame(ours, lib, copies, cut, clip, areas);
            drawFrame(theirs, lib, copies, cut, clip, areas);
            turned += ours.painter->batchStats().turned;
            EXPECT_EQ(theirs.painter->batchStats().turned, 0);
            Difference d = compare(ours, theirs);
            ASSERT_EQ(d.pixels, 0) << "first at (" << d.x << ", " << d.y << "): ours " << std::hex << d.ours
                                   << ", SDL's " << d.theirs;
        }
        EXPECT_GT(turned, 100) << "the turned copies were blended from kept turned pictures";
    }
}

// One turned picture serves every copy and area of a frame, and the next frames while the angle holds; a
// picture turning a little every frame keeps only the angle it shows; a turned picture still on screen
// but not drawn again stays, unless the budget is needed.
TEST(TurnedPicturesTest, OneTurnedPictureServesEveryCopyAndAnAnimationKeepsOnlyItsLastStep) {
    std::ostringstream log;
    PictureLibrary lib(log);
    ASSERT_TRUE(lib.loadText(kPictures)) << log.str();
    SdlFonts fonts;
    Target t(SDL_PIXELFORMAT_XRGB8888, fonts, true);
    ASSERT_TRUE(t.ok()) << SDL_GetError();
    const int C = SdlPainter::cellSize;
    std::vector<SDL_Rect> areas{
        {0, 0, 12 * C, 9 * C}, {13 * C, 0, 12 * C, 9 * C}, {0, 10 * C, 25 * C, 8 * C}};
    auto sparkles = [&](float angle, float size) {
        std::vector<Copy> copies;
        for (int i = 0; i < 40; ++i)
            copies.push_back({"sparkle",
                              {10.0f + (i % 8) * 25.3f, 12.0f + (i / 8) * 28.7f, size, size, angle},
                              {1, 1, 1, 1}});
        return copies;
    };
    struct Frame {
        float angle, size;
        int turnedMade;  // turned pictures made in the frame
        std::size_t kept;
    };
    const Frame frames[] = {
        {10, 30, 1, 1},  // forty copies over three areas, one turned picture
        {10, 30, 0, 1},  // held: nothing made
        {11, 30, 1, 1},  // turned a degree: the last angle goes
        {12, 30, 1, 1},
        // Grown a pixel: the picture at its first size stays (it was shown a while), its turned one goes.
        {12, 31, 1, 1},
        // Growing and turning every frame: only the last step is kept.
        {20, 40, 1, 1},
        {21, 41, 1, 1},
        {22, 42, 1, 1},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE("angle " + std::to_string(f.angle) + ", size " + std::to_string(f.size));
        drawFrame(t, lib, sparkles(f.angle, f.size), Cut::Areas, {}, areas);
        EXPECT_GE(t.painter->batchStats().turned, 40);
        EXPECT_EQ(t.painter->turnedLastFrame(), f.turnedMade);
        EXPECT_EQ(t.painter->cachedTurned(), f.kept);
    }
    // Left on screen, not drawn again: kept while the budget allows.
    for (int i = 0; i < 4; ++i) drawFrame(t, lib, {}, Cut::None, {}, areas);
    EXPECT_EQ(t.painter->cachedTurned(), 1u);
    EXPECT_GT(t.painter->cachedBytes(), 0u);
    t.painter->setBudget(0);
    drawFrame(t, lib, {}, Cut::None, {}, areas);
    EXPECT_EQ(t.painter->cachedTurned(), 0u);
    t.painter->setBudget(SdlPainter::pictureBudget);
    drawFrame(t, lib, sparkles(5, 30), Cut::None, {}, areas);
    EXPECT_EQ(t.painter->cachedTurned(), 1u);
    t.painter->clearCache();
    EXPECT_EQ(t.painter->cachedTurned(), 0u);
    EXPECT_EQ(t.painter->cachedBytes(), 0u);
    // A turned picture past a few megabytes is not kept: SDL draws that copy.
    drawFrame(t, lib, {{"tile", {100, 75, 1100, 1000, 30}, {1, 1, 1, 1}}}, Cut::None, {}, areas);
    EXPECT_EQ(t.painter->batchStats().turned, 0);
    EXPECT_EQ(t.painter->cachedTurned(), 0u);
}

// Pictures are turned by our own walk, not SDL's: every angle, near quarter turns
// included, mirrored either way and both filters give SDL's turned picture, its place and its every byte.
TEST(TurnedPicturesTest, PicturesTurnedHereAreTheOnesSdlTurns) {
    std::mt19937 rng(11);
    // Soft edges, holes and every sort of pixel, at odd and even sizes.
    auto picture = [&](int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Uint32 p = rng();
                if ((x + y) % 7 == 0) p = 0;
                if (x < 2 || y < 2) p &= 0x00ffffff;
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = p;
            }
        return s;
    };
    const double angles[] = {0.5, -0.5,  1,     12.3, 30,    45,  -45,   89.99, 90.01,
                             135, 179.5, 180.5, 225,  269.9, 300, 359.5, 400,   -700.25};
    const SDL_RendererFlip flips[] = {SDL_FLIP_NONE, SDL_FLIP_HORIZONTAL, SDL_FLIP_VERTICAL,
                                      static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL)};
    int compared = 0;
    for (int mode : {0, 1}) {
        for (auto [w, h] : {std::pair{37, 23}, std::pair{40, 40}, std::pair{9, 64}}) {
            SDL_Surface* src = picture(w, h);
            // Fractions of a pixel (the box is whole pixels, the centre is not), and other sizes than the
            // picture's, which SDL stretches it to first.
            for (float extra : {0.0f, 0.4f, -1.6f, 2.3f}) {
                TurnedPictures ours, sdls;
                sdls.setOwnTurn(false);
                std::uint64_t frame = 1;
                for (double angle : angles)
                    for (SDL_RendererFlip flip : flips) {
                        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + "+" +
                                     std::to_string(extra) + " at " + std::to_string(angle) + ", flip " +
                                     std::to_string(flip) + ", mode " + std::to_string(mode));
                        const auto* a = ours.get(1, 1, src, w + extra, h + extra, angle, flip, mode, frame);
                        const auto* b = sdls.get(1, 1, src, w + extra, h + extra, angle, flip, mode, frame);
                        ++frame;
                        ASSERT_NE(a, nullptr);
                        ASSERT_NE(b, nullptr);
                        ASSERT_EQ(a->pixels->w, b->pixels->w);
                        ASSERT_EQ(a->pixels->h, b->pixels->h);
                        EXPECT_EQ(a->dx, b->dx);
                        EXPECT_EQ(a->dy, b->dy);
                        int differ = 0;
                        for (int y = 0; y < a->pixels->h; ++y)
                            differ +=
                                std::memcmp(static_cast<Uint8*>(a->pixels->pixels) + y * a->pixels->pitch,
                                            static_cast<Uint8*>(b->pixels->pixels) + y * b->pixels->pitch,
                                            static_cast<std::size_t>(a->pixels->w) * 4) != 0;
                        EXPECT_EQ(differ, 0) << "rows differ";
                        ++compared;
                    }
            }
            SDL_FreeSurface(src);
        }
    }
    EXPECT_EQ(compared, 2 * 3 * 4 * 18 * 4);
}

}  // namespace
}  // namespace lark
