/*
 * Two surfaces start with the same random bytes; SDL's software renderer draws into one and
 * SoftBlit into the other, and the pixels are then compared for equality. Drawing piles up on the
 * same pair of surfaces for a whole case, so both must get each operation in the same order. The
 * random generators have fixed seeds, so a failure comes back on the next run, and the eight and
 * four pixel runs see the same data. A last test checks which formats and modulations SoftBlit
 * accepts and which it refuses.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "engine/render/SoftBlit.h"

namespace lark {
namespace {

using u32 = std::uint32_t;

// The pitch is in bytes, so the row is found in bytes before the cast to whole pixels. Only for
// surfaces of 32 bits a pixel, with x and y inside them.
u32& at(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<u32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// Pixels of every sort: wholly transparent and wholly opaque runs of random lengths (so whole groups of
// four and groups mixing them both occur), alphas of 1 and 254, and random ones.
void fill(SDL_Surface* s, std::mt19937& rng) {
    // Both carry over from one row to the next, so a run can cross a row's end and groups start at
    // varying points of a run.
    int kind = 0, left = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // The pixel that starts a run is not counted in left, so a draw of 0 gives a run of 1
            // pixel and a draw of 8 a run of 9.
            if (left-- <= 0) kind = static_cast<int>(rng() % 5), left = static_cast<int>(rng() % 9);
            u32 p = rng();
            // Only the alpha is cleared: the random colour bits stay, so a blend that let the
            // colour of a transparent pixel through would show. Kinds 3 and 4 keep all their
            // random bits.
            if (kind == 0) p &= 0x00ffffffu;
            if (kind == 1) p |= 0xff000000u;
            if (kind == 2) p = (p & 0x00ffffffu) | (rng() % 2 ? 0x01000000u : 0xfe000000u);
            at(s, x, y) = p;
        }
}

struct Case {
    const char* name;
    Uint32 target;
    bool colour, alpha;  // which modulations are random (else 255)
};

// Each pixel test runs with the blend taking eight pixels at a time (where the processor can) and four.
class SoftBlitWidthTest : public ::testing::TestWithParam<bool> {
protected:
    // The switch belongs to no object, so what useWide returns is kept and handed back in
    // TearDown; otherwise the last width would carry over into tests run later.
    void SetUp() override { was_ = SoftBlit::useWide(GetParam()); }
    void TearDown() override { SoftBlit::useWide(was_); }

private:
    bool was_ = false;
};

INSTANTIATE_TEST_SUITE_P(EightOrFour, SoftBlitWidthTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "eight" : "four"; });

// Our blend against SDL's own software renderer, copy by copy: random pictures of random sizes drawn one to
// one at random places (partly off the target), under random clip rectangles, every bit of every pixel.
TEST_P(SoftBlitWidthTest, GivesSdlsOwnPixelsBitForBit) {
    // No XRGB row has alpha alone: kind answers None for white with a lowered alpha on that
    // target, as the last test expects, and the assertion on the kind would stop the case.
    const Case cases[] = {
        {"ARGB plain", SDL_PIXELFORMAT_ARGB8888, false, false},
        {"ARGB colour", SDL_PIXELFORMAT_ARGB8888, true, false},
        {"ARGB alpha", SDL_PIXELFORMAT_ARGB8888, false, true},
        {"ARGB both", SDL_PIXELFORMAT_ARGB8888, true, true},
        {"XRGB plain", SDL_PIXELFORMAT_XRGB8888, false, false},
        {"XRGB colour", SDL_PIXELFORMAT_XRGB8888, true, false},
        {"XRGB both", SDL_PIXELFORMAT_XRGB8888, true, true},
    };
    std::mt19937 rng(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int W = 97, H = 61;
        SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, c.target);
        SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, c.target);
        ASSERT_TRUE(theirs && ours);
        fill(theirs, rng);
        std::memcpy(ours->pixels, theirs->pixels, static_cast<std::size_t>(theirs->pitch) * H);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(theirs);
        ASSERT_TRUE(renderer);
        for (int copy = 0; copy < 300; ++copy) {
            // Widths of 1 to 40 give rows shorter than one group of four or eight, and rows with
            // pixels left over after the last whole group.
            int w = 1 + static_cast<int>(rng() % 40), h = 1 + static_cast<int>(rng() % 12);
            SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            fill(picture, rng);
            SDL_Color mods{255, 255, 255, 255};
            if (c.colour) {
                mods.r = static_cast<Uint8>(rng()), mods.g = static_cast<Uint8>(rng()),
                mods.b = static_cast<Uint8>(rng());
                // Outlines are tinted black; 0 and 255 are the edges of the arithmetic.
                if (copy % 7 == 0) mods.r = mods.g = mods.b = 0;
                // Copies 0, 77, 154 and 231 meet both conditions; this line comes later, so they
                // end as 0, 255, 0 and not black.
                if (copy % 11 == 0) mods.g = 255;
            }
            if (c.alpha) mods.a = static_cast<Uint8>(copy % 5 == 0 ? 255 : rng());
            SoftBlit::Kind kind = SoftBlit::kind(c.target, mods);
            ASSERT_NE(kind, SoftBlit::Kind::None);
            // x runs from -20 to 96 and y from -8 to 60. A picture 20 wide or less at x = -20 lies
            // wholly off the target, and must then change nothing.
            SDL_Rect dst{static_cast<int>(rng() % (W + 20)) - 20, static_cast<int>(rng() % (H + 8)) - 8, w,
                         h};
            SDL_Rect clip{static_cast<int>(rng() % W), static_cast<int>(rng() % H), 0, 0};
            // The clip is never empty and never reaches past the target: at x = 90 of 97 the width
            // is 1 to 7.
            clip.w = 1 + static_cast<int>(rng() % (W - clip.x));
            clip.h = 1 + static_cast<int>(rng() % (H - clip.y));
            bool clipped = copy % 3 != 0;
            if (!clipped) clip = {0, 0, W, H};

            SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
            ASSERT_TRUE(texture);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(texture, mods.r, mods.g, mods.b);
            SDL_SetTextureAlphaMod(texture, mods.a);
            SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
            SDL_RenderCopy(renderer, texture, nullptr, &dst);
            // SDL may queue its drawing; the flush puts the copy into the pixels of theirs before
            // they are compared.
            SDL_RenderFlush(renderer);
            SDL_DestroyTexture(texture);

            // SDL's texture holds its own copy of the picture, but this call reads the surface
            // itself, so the picture is freed only afterwards.
            SoftBlit::blendClipped(picture, dst.x, dst.y, ours, clip, mods, kind);
            SDL_FreeSurface(picture);

            int wrong = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    if (at(ours, x, y) != at(theirs, x, y) && wrong++ < 3)
                        ADD_FAILURE() << "copy " << copy << " at " << x << "," << y << ": ours " << std::hex
                                      << at(ours, x, y) << ", SDL's " << at(theirs, x, y) << std::dec
                                      << " (mods " << int(mods.r) << " " << int(mods.g) << " " << int(mods.b)
                                      << " " << int(mods.a) << ")";
            // Stops at the first copy that differs, since later ones would blend over the wrong
            // pixels and fail as well. At most three pixels are printed, though all are counted.
            ASSERT_EQ(wrong, 0);
        }
        // The renderer draws into theirs, so it goes before that surface does.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(theirs);
        SDL_FreeSurface(ours);
    }
}

// Fills, plain and blended, against SDL's own: random colours (alphas 0 and 255 among them) over random
// rectangles of a random target.
TEST_P(SoftBlitWidthTest, FillsGiveSdlsOwnPixelsBitForBit) {
    std::mt19937 rng(12);
    for (Uint32 target : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_XRGB8888}) {
        for (bool blended : {false, true}) {
            SCOPED_TRACE(std::string(SDL_GetPixelFormatName(target)) + (blended ? " blended" : " plain"));
            const int W = 83, H = 41;
            SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, target);
            SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, target);
            ASSERT_TRUE(theirs && ours);
            fill(theirs, rng);
            std::memcpy(ours->pixels, theirs->pixels, static_cast<std::size_t>(theirs->pitch) * H);
            SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(theirs);
            ASSERT_TRUE(renderer);
            SDL_SetRenderDrawBlendMode(renderer, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            for (int i = 0; i < 200; ++i) {
                // The test for 5 comes first, so fills 0 and 35 are opaque though 7 divides them
                // too; 7, 14 and 21 get alpha 0.
                SDL_Color c{static_cast<Uint8>(rng()), static_cast<Uint8>(rng()), static_cast<Uint8>(rng()),
                            static_cast<Uint8>(i % 5 == 0   ? 255
                                               : i % 7 == 0 ? 0
                                                            : rng())};
                SDL_Rect r{static_cast<int>(rng() % W), static_cast<int>(rng() % H), 0, 0};
                r.w = 1 + static_cast<int>(rng() % (W - r.x));
                r.h = 1 + static_cast<int>(rng() % (H - r.y));
                SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
                SDL_RenderFillRect(renderer, &r);
                SDL_RenderFlush(renderer);
                if (blended)
                    SoftBlit::blendFill(ours, r, c);
                else
                    SoftBlit::fill(ours, r, SoftBlit::fillPixel(ours, c));
            }
            // Compared once after all 200 fills, so a failure tells the format and the mode but
            // not which fill went wrong.
            int wrong = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) wrong += at(ours, x, y) != at(theirs, x, y);
            EXPECT_EQ(wrong, 0);
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(theirs);
            SDL_FreeSurface(ours);
        }
    }
}

// The check run before the painter trusts the blend agrees, and what is not ours stays SDL's.
TEST(SoftBlitTest, TakesOnlyTheCasesItReproduces) {
    const SDL_Color white{255, 255, 255, 255}, faded{255, 255, 255, 128}, black{0, 0, 0, 200};
    EXPECT_EQ(SoftBlit::checkedKind(SDL_PIXELFORMAT_ARGB8888, white), SoftBlit::Kind::Plain);
    EXPECT_EQ(SoftBlit::checkedKind(SDL_PIXELFORMAT_ARGB8888, black), SoftBlit::Kind::Modulated);
    EXPECT_EQ(SoftBlit::checkedKind(SDL_PIXELFORMAT_ARGB8888, faded), SoftBlit::Kind::Modulated);
    EXPECT_EQ(SoftBlit::checkedKind(SDL_PIXELFORMAT_XRGB8888, white), SoftBlit::Kind::Plain);
    EXPECT_EQ(SoftBlit::checkedKind(SDL_PIXELFORMAT_XRGB8888, black), SoftBlit::Kind::Modulated);
    // Refused here, while black at alpha 200 is taken on the same target: with the colour left
    // white, a lowered alpha over XRGB stays with SDL.
    EXPECT_EQ(SoftBlit::kind(SDL_PIXELFORMAT_XRGB8888, faded), SoftBlit::Kind::None);
    for (bool blended : {false, true}) {
        EXPECT_TRUE(SoftBlit::fillMatchesSdl(SDL_PIXELFORMAT_ARGB8888, blended));
        EXPECT_TRUE(SoftBlit::fillMatchesSdl(SDL_PIXELFORMAT_XRGB8888, blended));
        EXPECT_FALSE(SoftBlit::fillMatchesSdl(SDL_PIXELFORMAT_RGB565, blended));
    }
    EXPECT_EQ(SoftBlit::kind(SDL_PIXELFORMAT_RGB565, white), SoftBlit::Kind::None);
    // As wide as the accepted formats, but with red and blue in each other's places, so 32 bits a
    // pixel is not enough to be taken.
    EXPECT_EQ(SoftBlit::kind(SDL_PIXELFORMAT_ABGR8888, white), SoftBlit::Kind::None);
}

}  // namespace
}  // namespace lark
