/*
 * Checks the path from a picture's JSON definition to its pixels. PictureLibrary parses
 * definitions, links layers to other pictures by pointer and reports problems to a log; SdlRaster
 * then turns a picture into a surface or rescales one. The tests hand small JSON texts to a fresh
 * library and look at its return values, messages and pointers, or probe single pixels and
 * whole-image hashes. Surfaces that SdlRaster returns belong to the test, which frees them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/render/PictureLibrary.h"
#include "engine/render/SdlFonts.h"
#include "engine/render/SdlRaster.h"

namespace lark {
namespace {

// A 136 x 128 picture like an emoji's bitmap: clear round it, a disc whose edge is smoothed over a few
// pixels, two flat colours meeting inside it, soft shading and a thin dark outline.
SDL_Surface* emojiLike() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 136, 128, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < s->h; ++y) {
        auto* line = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            float dx = x - 68.0f, dy = y - 60.0f, d = std::sqrt(dx * dx + dy * dy);
            // The edge fades over 2.5 pixels: alpha is 1 up to d = 53.5, 0.5 at 54.75 and 0 from
            // 56 outwards.
            float alpha = std::clamp((56.0f - d) / 2.5f, 0.0f, 1.0f);
            Uint32 r = x < 60 ? 230 : 40, g = y < 70 ? 180 : 90,
                   b = static_cast<Uint32>((x * 3 + y * 5) % 256);
            // The dark ring ends before the fade starts at 53.5, so it is fully opaque.
            if (d > 50 && d < 53) r = g = b = 20;
            Uint32 a = static_cast<Uint32>(alpha * 255 + 0.5f);
            // A fully clear pixel is stored as plain 0, with no colour left under the zero alpha.
            // Changing this, or anything else in the pattern, changes the source behind the pinned
            // hashes.
            line[x] = a ? a << 24 | r << 16 | g << 8 | b : 0;
        }
    }
    return s;
}

// FNV-1a over the pixels, row by row.
std::uint64_t pixelHash(SDL_Surface* s) {
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < s->h; ++y) {
        const auto* line = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        // Only the w * 4 bytes of real pixels count. A row's pitch may be longer, and the padding
        // after the pixels has no defined content.
        for (int i = 0; i < s->w * 4; ++i) h = (h ^ line[i]) * 1099511628211ull;
    }
    return h;
}

// The json text is spliced in as the picture "bad", and messagePart must occur somewhere in the
// one problem reported for it. A new case therefore needs exactly one fault.
struct BadDefinition {
    const char* json;
    const char* messagePart;
};

// Definitions that must be refused, each with the part of the message that names the fault.
const BadDefinition badDefinitions[] = {
    {R"({"shape":"hexagon"})", "unknown shape"},
    {R"({"shape":"rect","fill":"red"})", "fill"},
    {R"({"shape":"rect","fill":"#12345"})", "fill"},
    {R"({"shape":"rect","size":[0,1]})", "size"},
    {R"({"shape":"rect","size":[1]})", "size"},
    {R"({"shape":"rect","outline":"#000000","outlineWidth":-1})", "outlineWidth"},
    {R"({"shape":"polygon","points":[[0,0],[1,1]]})", "at least 3"},
    {R"({"shape":"polygon","points":[[0,0],[1,1],["a",2]]})", "pairs"},
    {R"({"emoji":""})", "emoji"},
    {R"({"layers":[]})", "layers"},
    {R"({"layers":[{"offset":[0,0]}]})", "picture"},
    {R"({"layers":[{"picture":"dot","scale":"big"}]})", "scale"},
    {R"({"layers":[{"picture":{"shape":"blob"}}]})", "unknown shape"},
    {R"({"size":[1,1]})", "needs one of"},
    {R"("rect")", "not an object"},
};

TEST(ScreenshotPicturesTest, BadDefinitionsAreReportedAndLeftOut) {
    for (const BadDefinition& bad : badDefinitions) {
        std::ostringstream log;
        PictureLibrary lib(log);
        // The valid "dot" has two uses: it gives the layer cases an existing picture to refer to,
        // and it shows that one bad entry does not take its neighbours with it. The closing "}}"
        // ends first the pictures object, then the document.
        std::string doc = std::string(R"({"pictures":{"dot":{"shape":"ellipse"},"bad":)") + bad.json + "}}";
        // One refused entry makes the whole load return false, even though "dot" was taken in.
        EXPECT_FALSE(lib.loadText(doc)) << bad.json;
        EXPECT_FALSE(lib.has("bad")) << bad.json;
        EXPECT_TRUE(lib.has("dot")) << "good neighbours stay: " << bad.json;
        // Asserted rather than expected, because the next lines index problems()[0].
        ASSERT_EQ(lib.problems().size(), 1u) << bad.json;
        EXPECT_NE(lib.problems()[0].find(bad.messagePart), std::string::npos) << lib.problems()[0];
        EXPECT_NE(lib.problems()[0].find("'bad'"), std::string::npos) << "names the picture";
    }
}

TEST(ScreenshotPicturesTest, ReadsEveryKindWithItsFields) {
    std::ostringstream log;
    PictureLibrary lib(log);
    ASSERT_TRUE(lib.loadText(R"({"pictures":{
        "wheat": {"emoji":"🌾","size":[0.8,0.9]},
        "plot":  {"shape":"roundrect","size":[1.6,1.0],"fill":"#8B5A2B80","outline":"#000000","radius":0.2},
        "roof":  {"shape":"polygon","size":[2,1],"fill":"#FF0000","points":[[-0.5,-0.5],[0.5,-0.5],[0,0.5]]},
        "sign":  {"text":"ABC","color":"#102030","size":[1,0.5]},
        "house": {"size":[2,2],"layers":[{"picture":"roof","offset":[0,0.5],"scale":[1,0.5]},
                                         {"picture":{"shape":"rect","size":[1,1]}},
                                         {"picture":"wheat","scale":2}]}
    }})"))
        << log.str();
    // The five are the named pictures. The rect written inline in "house" has no name and does not
    // count.
    EXPECT_EQ(lib.size(), 5u);
    const Picture& plot = lib.get("plot");
    EXPECT_EQ(plot.kind, PictureKind::Shape);
    EXPECT_EQ(plot.shape, ShapeKind::RoundRect);
    // The last two hex digits of "#8B5A2B80" are the alpha: 0x80 is 128 of 255.
    EXPECT_NEAR(plot.fill.a, 128 / 255.0f, 1e-4);
    EXPECT_FLOAT_EQ(plot.outlineWidth, 0.05f) << "an outline without a width gets the default";
    EXPECT_FLOAT_EQ(plot.radius, 0.2f);
    EXPECT_EQ(lib.get("wheat").glyphs, "🌾");
    EXPECT_EQ(lib.nativeSize("wheat"), (Vec2{0.8f, 0.9f}));
    EXPECT_NEAR(lib.get("sign").color.g, 0x20 / 255.0f, 1e-4);
    const Picture& house = lib.get("house");
    ASSERT_EQ(house.layers.size(), 3u);
    // Compares addresses, not contents: a layer that names a picture points at the library's own
    // entry.
    EXPECT_EQ(house.layers[0].picture, &lib.get("roof"));
    EXPECT_EQ(house.layers[0].scale, (Vec2{1, 0.5f}));
    EXPECT_EQ(house.layers[1].picture->shape, ShapeKind::Rect);
    EXPECT_EQ(house.layers[2].picture, &lib.get("wheat"));
    // A single number scales both axes, so 2 becomes {2, 2}, while the pair [1,0.5] above is taken
    // per axis.
    EXPECT_EQ(house.layers[2].scale, (Vec2{2, 2}));
}

TEST(ScreenshotPicturesTest, UnknownNamesDrawThePlaceholderAndAreReportedOnce) {
    std::ostringstream log;
    PictureLibrary lib(log);
    // Two faults in one document: loop_a and loop_b contain each other, and "holey" refers to a
    // name that is not defined. The return value is left aside here, since the messages and the
    // fallback are what is checked.
    lib.loadText(R"({"pictures":{"loop_a":{"layers":[{"picture":"loop_b"}]},
                                 "loop_b":{"layers":[{"picture":"loop_a"}]},
                                 "holey":{"layers":[{"picture":"nowhere"}]}}})");
    EXPECT_NE(log.str().find("nowhere"), std::string::npos);
    EXPECT_NE(log.str().find("contain itself"), std::string::npos);
    // An unresolved layer points at the shared placeholder instead of null, so there is still
    // something to draw for it.
    EXPECT_EQ(lib.get("holey").layers[0].picture, &PictureLibrary::placeholder());
    // Empties the log, so that what follows sees only the messages about "ghost".
    log.str("");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(&lib.get("ghost"), &PictureLibrary::placeholder());
    std::string once = log.str();
    EXPECT_NE(once.find("ghost"), std::string::npos);
    // The first and last match coincide only if the name occurs once. Both would also be npos with
    // no match at all, which the line before rules out.
    EXPECT_EQ(once.find("ghost"), once.rfind("ghost")) << once;
    EXPECT_EQ(lib.nativeSize("ghost"), (Vec2{1, 1}));

    EXPECT_FALSE(PictureLibrary(log).loadText("{not json"));
    EXPECT_FALSE(PictureLibrary(log).loadFile("/nonexistent/pictures.json"));
}

// A name that is taken stays with its first definition. The pointer fetched before the later calls
// is compared again after them, so this also pins that adding pictures does not move the ones
// already stored.
TEST(ScreenshotPicturesTest, AddKeepsExistingPictures) {
    std::ostringstream log;
    PictureLibrary lib(log);
    ASSERT_TRUE(lib.add("dot", nlohmann::json::parse(R"({"shape":"ellipse"})")));
    const Picture* dot = lib.find("dot");
    EXPECT_FALSE(lib.add("dot", nlohmann::json::parse(R"({"shape":"rect"})")));
    EXPECT_EQ(lib.find("dot"), dot);
    EXPECT_EQ(dot->shape, ShapeKind::Ellipse);
    EXPECT_TRUE(
        lib.add("dots", nlohmann::json::parse(R"({"layers":[{"picture":"dot"},{"picture":"dot"}]})")));
    EXPECT_EQ(lib.get("dots").layers[1].picture, dot);
    // A layer naming an unknown picture makes add return false.
    EXPECT_FALSE(lib.add("broken", nlohmann::json::parse(R"({"layers":[{"picture":"nothing"}]})")));
}

// Reads one pixel as an ARGB word from a 32-bit surface. The row offset is in bytes and x counts
// pixels, so the cast to Uint32 has to come between them. There is no bounds check: x and y must
// lie inside the surface.
Uint32 at(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

// The definition is drawn w x h pixels large and the pixel at x, y, counted from the top left,
// must equal want exactly. The triangle's clear pixel at 3,3 shows that points have y upwards:
// with y down its wide side would cover that corner. The half-transparent rect expects 0x80FF0000,
// so colour is stored unmultiplied by alpha.
struct ShapeProbe {
    const char* definition;
    int w, h;
    int x, y;
    Uint32 want;  // ARGB
};

// Pixels of shapes drawn at a known size: inside, outside, on the outline, smooth edges.
const ShapeProbe shapeProbes[] = {
    {R"({"shape":"rect","size":[1,1],"fill":"#FF0000"})", 10, 10, 0, 0, 0xFFFF0000},
    {R"({"shape":"ellipse","size":[1,1],"fill":"#00FF00"})", 40, 40, 20, 20, 0xFF00FF00},
    {R"({"shape":"ellipse","size":[1,1],"fill":"#00FF00"})", 40, 40, 1, 1, 0x00000000},
    {R"({"shape":"ellipse","size":[2,1],"fill":"#00FF00"})", 80, 40, 2, 20, 0xFF00FF00},
    {R"({"shape":"roundrect","size":[1,1],"fill":"#0000FF","radius":0.25})", 40, 40, 0, 0, 0x00000000},
    {R"({"shape":"roundrect","size":[1,1],"fill":"#0000FF","radius":0.25})", 40, 40, 20, 0, 0xFF0000FF},
    {R"({"shape":"rect","size":[1,1],"fill":"#FFFFFF","outline":"#000000","outlineWidth":0.1})", 40, 40, 1,
     20, 0xFF000000},
    {R"({"shape":"rect","size":[1,1],"fill":"#FFFFFF","outline":"#000000","outlineWidth":0.1})", 40, 40, 20,
     20, 0xFFFFFFFF},
    {R"({"shape":"polygon","size":[1,1],"fill":"#FFFF00","points":[[-0.5,-0.5],[0.5,-0.5],[0,0.5]]})", 40, 40,
     20, 36, 0xFFFFFF00},
    {R"({"shape":"polygon","size":[1,1],"fill":"#FFFF00","points":[[-0.5,-0.5],[0.5,-0.5],[0,0.5]]})", 40, 40,
     3, 3, 0x00000000},
    {R"({"shape":"rect","size":[1,1],"fill":"#FF000080"})", 4, 4, 2, 2, 0x80FF0000},
};

// The sizes in the probes turn into pixels by the drawn size: an outline of 0.1 on a 1-unit rect
// drawn 40 pixels wide is 4 pixels, and a radius of 0.25 is 10. The probes therefore keep clear of
// blended edge pixels, where an exact comparison would be brittle.
TEST(ScreenshotPicturesTest, ShapesRasteriseWithFillOutlineAndCorners) {
    for (const ShapeProbe& p : shapeProbes) {
        std::ostringstream log;
        PictureLibrary lib(log);
        ASSERT_TRUE(lib.add("s", nlohmann::json::parse(p.definition))) << log.str();
        SDL_Surface* s = SdlRaster::shape(lib.get("s"), p.w, p.h);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, p.w);
        Uint32 got = at(s, p.x, p.y);
        EXPECT_EQ(got, p.want) << p.definition << " at " << p.x << "," << p.y << ": " << std::hex << got;
        SDL_FreeSurface(s);
    }
    // Edges are smooth: some pixel along the ellipse's edge is partly covered.
    std::ostringstream log;
    PictureLibrary lib(log);
    lib.add("e", nlohmann::json::parse(R"({"shape":"ellipse","size":[1,1],"fill":"#00FF00"})"));
    SDL_Surface* s = SdlRaster::shape(lib.get("e"), 40, 40);
    bool partial = false;
    // Row 3 lies about 16.5 pixels above the centre of a disc of radius 20, so the edge crosses it
    // near x = 8.7 and x = 31.3. The bounds 10 and 245 leave out pixels that are as good as clear
    // or full.
    for (int x = 0; x < 40; ++x) {
        Uint32 a = at(s, x, 3) >> 24;
        partial = partial || (a > 10 && a < 245);
    }
    EXPECT_TRUE(partial);
    SDL_FreeSurface(s);
}

TEST(ScreenshotPicturesTest, ResamplingKeepsColourAtTheEdges) {
    // A red disc on transparent: shrunk, its soft edge stays red instead of darkening.
    std::ostringstream log;
    PictureLibrary lib(log);
    lib.add("e", nlohmann::json::parse(R"({"shape":"ellipse","size":[1,1],"fill":"#FF0000"})"));
    SDL_Surface* big = SdlRaster::shape(lib.get("e"), 128, 128);
    // Each small pixel stands for 8 x 8 big ones. Averaging the colour without weighting it by
    // alpha would mix in the black of the clear pixels: a half-covered pixel would come out with
    // red near 128.
    SDL_Surface* small = SdlRaster::resample(big, 16, 16);
    ASSERT_EQ(small->w, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            Uint32 p = at(small, x, y);
            // Nearly clear pixels are passed over, since at very low alpha rounding can distort
            // the colour.
            if ((p >> 24) > 8) {
                EXPECT_GT((p >> 16) & 255, 240u) << x << "," << y;
            }
        }
    EXPECT_EQ(at(small, 8, 8), 0xFFFF0000u);
    // The square picture becomes 16 x 16 in the middle of 32 x 16, which leaves 8 clear columns on
    // each side: x = 1 is in the margin and x = 16 in the disc.
    SDL_Surface* fitted = SdlRaster::fit(big, 32, 16);
    EXPECT_EQ(fitted->w, 32);
    EXPECT_EQ(at(fitted, 1, 8) >> 24, 0u) << "fitting keeps the proportions: the sides stay clear";
    EXPECT_EQ(at(fitted, 16, 8), 0xFFFF0000u);
    SDL_FreeSurface(fitted);
    SDL_FreeSurface(small);
    SDL_FreeSurface(big);
}

// Resampled pictures are pinned pixel for pixel: the emoji in the window are made this way, and making
// them faster must not change one of them. Shrinking (area averaged) and enlarging (bilinear, edges
// steepened), by whole and odd factors and out of proportion.
TEST(ScreenshotPicturesTest, ResampledPicturesStayThePixelsTheyWere) {
    struct Case {
        int w, h;
        std::uint64_t hash;
    };
    // The source is 136 x 128, so 34 x 32 is a quarter, 68 x 64 a half, 204 x 192 one and a half
    // times and 272 x 256 double, with 136 x 128 as the unscaled case. 135 x 127 is smaller by
    // just one pixel a side, and 120 x 160 shrinks the width while enlarging the height.
    const Case cases[] = {
        {1, 1, 0x8dd8ab61cc55b4b5ull},     {9, 8, 0xeebc1cdbd2139be6ull},
        {34, 32, 0x96034df316c22eaeull},   {68, 64, 0xdf052690938d260aull},
        {101, 95, 0x4809d198c77f9623ull},  {135, 127, 0x89ab056c66265811ull},
        {136, 128, 0x1cfa562e9556a154ull}, {150, 141, 0x722167768704a03aull},
        {170, 160, 0x4862637997e2e832ull}, {204, 192, 0xdd35ef8deff98340ull},
        {272, 256, 0x1d7222bec3627a1cull}, {300, 200, 0xd76a19cdd7f5349eull},
        {120, 160, 0x4789eb1210d5233bull},
    };
    // One source serves all cases, so resample must leave it unchanged, or the hashes of later
    // cases would shift.
    SDL_Surface* source = emojiLike();
    ASSERT_NE(source, nullptr);
    for (const Case& c : cases) {
        SDL_Surface* made = SdlRaster::resample(source, c.w, c.h);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->w, c.w);
        EXPECT_EQ(made->h, c.h);
        // The hash takes in bytes only, not the dimensions, which is why width and height are
        // checked on their own above. It includes the colour bytes of clear pixels too.
        EXPECT_EQ(pixelHash(made), c.hash) << c.w << " x " << c.h;
        SDL_FreeSurface(made);
    }
    SDL_FreeSurface(source);
}

}  // namespace
}  // namespace lark
