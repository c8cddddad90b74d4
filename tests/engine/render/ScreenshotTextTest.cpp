#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "engine/render/SdlFonts.h"
#include "engine/render/SdlOffscreen.h"
#include "engine/render/SdlPainter.h"

namespace lark {
namespace {

// Every letter of Vietnamese with its marks: the vowels in all six tones (level, grave, acute, hook, tilde,
// dot below), the vowel forms with breve, circumflex and horn, and đ; both cases.
const char* const vietnamese =
    "aàáảãạăằắẳẵặâầấẩẫậeèéẻẽẹêềếểễệiìíỉĩịoòóỏõọôồốổỗộơờớởỡợuùúủũụưừứửữựyỳýỷỹỵđ"
    "AÀÁẢÃẠĂẰẮẲẴẶÂẦẤẨẪẬEÈÉẺẼẸÊỀẾỂỄỆIÌÍỈĨỊOÒÓỎÕỌÔỒỐỔỖỘƠỜỚỞỠỢUÙÚỦŨỤƯỪỨỬỮỰYỲÝỶỸỴĐ";

struct Coverage {
    int pixels = 0;
    int top = 1 << 30, bottom = -1;
    std::vector<Uint8> alpha;
};

Coverage coverage(SDL_Surface* s) {
    Coverage c;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint32 p =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
            Uint8 a = static_cast<Uint8>(p >> 24);
            c.alpha.push_back(a);
            if (a > 64) {
                ++c.pixels;
                c.top = std::min(c.top, y);
                c.bottom = std::max(c.bottom, y);
            }
        }
    SDL_UnlockSurface(s);
    return c;
}

// The UTF-8 string cut into its characters.
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) out.emplace_back();
        out.back() += s[i];
    }
    return out;
}

class ScreenshotTextTest : public ::testing::TestWithParam<FontFace> {
protected:
    SdlFonts fonts_;
};

TEST_P(ScreenshotTextTest, EveryVietnameseLetterHasItsOwnGlyph) {
    FontFace face = GetParam();
    TTF_Font* font = fonts_.font(face, 40);
    ASSERT_NE(font, nullptr) << "DejaVu Sans is installed (fonts-dejavu-core)";
    // The missing-glyph box, to tell a real letter from it.
    LineSurfaces missing = fonts_.renderLine("\xEF\xBF\xBE", face, 40, 0);  // U+FFFE, never a character
    ASSERT_NE(missing.body, nullptr);
    Coverage box = coverage(missing.body);
    missing.free();
    LineSurfaces plainA = fonts_.renderLine("a", face, 40, 0);
    Coverage base = coverage(plainA.body);
    plainA.free();

    int checked = 0;
    for (const std::string& one : characters(vietnamese)) {
        char32_t cp = SdlFonts::decode(one).front();
        ++checked;
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << one;
        LineSurfaces line = fonts_.renderLine(one, face, 40, 0);
        ASSERT_NE(line.body, nullptr);
        Coverage c = coverage(line.body);
        EXPECT_GT(c.pixels, 20) << one << " draws ink";
        EXPECT_NE(c.alpha, box.alpha) << one << " is not the missing-glyph box";
        line.free();
    }
    EXPECT_EQ(checked, 146);

    // Tone marks sit above or below the letter: ả reaches higher than a, ạ lower.
    LineSurfaces hook = fonts_.renderLine("ả", face, 40, 0), dot = fonts_.renderLine("ạ", face, 40, 0);
    EXPECT_LT(coverage(hook.body).top, base.top);
    EXPECT_GT(coverage(dot.body).bottom, base.bottom);
    hook.free();
    dot.free();
}

INSTANTIATE_TEST_SUITE_P(Faces, ScreenshotTextTest, ::testing::Values(FontFace::Regular, FontFace::Bold));

TEST(ScreenshotEmojiTest, EmojiComeInColourAndFallBackInsideText) {
    SdlFonts fonts;
    for (const char* e : {"🌾", "🌽", "🐔", "🐄", "🥚", "🍅", "⭐", "👨‍🌾", "☀️"}) {
        EXPECT_TRUE(fonts.hasEmoji(e)) << e;
        SDL_Surface* bmp = fonts.emojiBitmap(e);
        ASSERT_NE(bmp, nullptr) << e;
        // A colour bitmap, not a white mask.
        int coloured = 0;
        for (int y = 0; y < bmp->h; ++y)
            for (int x = 0; x < bmp->w; ++x) {
                Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(bmp->pixels) +
                                                           y * bmp->pitch)[x];
                int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                if ((p >> 24) > 128 && std::max({r, g, b}) - std::min({r, g, b}) > 60) ++coloured;
            }
        EXPECT_GT(coloured, 150) << e;
    }
    EXPECT_FALSE(fonts.hasEmoji("abc"));

    // A line mixing text and an emoji keeps the emoji apart, in colour, and as wide as it is tall.
    LineSurfaces mixed = fonts.renderLine("Lúa 🌾 x3", FontFace::Regular, 30, 2);
    ASSERT_NE(mixed.body, nullptr);
    ASSERT_NE(mixed.emoji, nullptr);
    ASSERT_NE(mixed.outline, nullptr);
    EXPECT_EQ(mixed.outline->w, mixed.body->w + 4);
    int plain = fonts.measure("Lúa  x3", FontFace::Regular, 30);
    EXPECT_NEAR(mixed.body->w - plain, fonts.lineHeight(FontFace::Regular, 30) * 136 / 128, 3);
    mixed.free();
}

// The outline an outlined title is drawn with at each size: thin at small sizes, so the stacked marks of
// Vietnamese (ầ, ở) stay apart, and as asked from large sizes on. Each drawing is compared, pixel for pixel,
// with the same title drawn with the outline expected.
TEST(ScreenshotOutlineTest, OutlinesThinAtSmallSizesSoStackedMarksStayApart) {
    auto drawn = [](int pixelSize, int outlinePx) {
        SdlOffscreen view(600, 120);
        view.painter().clear(Color{1, 1, 1, 1});
        TextStyle st;
        st.face = FontFace::Bold;
        st.pixelSize = pixelSize;
        st.color = Color{0.42f, 0.24f, 0.08f, 1};
        st.outlineColor = Color{0.25f, 0.15f, 0.05f, 1};
        st.outlinePx = outlinePx;
        view.painter().drawText("Phần thưởng:", st, SDL_FRect{40, 10, 540, 100});
        SDL_Surface* s = view.surface();
        std::vector<Uint32> pixels;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            pixels.insert(pixels.end(), row, row + s->w);
        }
        SDL_UnlockSurface(s);
        return pixels;
    };
    struct Case {
        int pixelSize, asked, drawnWith;
    };
    for (const Case& c : {Case{19, 2, 1}, Case{24, 2, 1}, Case{29, 2, 1}, Case{33, 2, 1}, Case{40, 2, 2},
                          Case{48, 2, 2}, Case{48, 1, 1}, Case{60, 3, 3}}) {
        std::vector<Uint32> got = drawn(c.pixelSize, c.asked);
        EXPECT_TRUE(got == drawn(c.pixelSize, c.drawnWith))
            << c.pixelSize << " px asked for an outline of " << c.asked << " is not drawn with "
            << c.drawnWith;
        EXPECT_FALSE(got == drawn(c.pixelSize, 0)) << c.pixelSize << " px: no outline at all";
    }
}

TEST(ScreenshotLayoutTest, WrapsByWordsAndKeepsLineBreaks) {
    SdlOffscreen view(200, 100);
    SdlPainter& p = view.painter();
    TextStyle st;
    st.pixelSize = 20;
    float width = static_cast<float>(view.fonts().measure("nông trại", st.face, 20)) + 2;
    auto lines = p.layoutLines("nông trại của tôi\nxin chào", st, width);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "nông trại");
    EXPECT_EQ(lines[1], "của tôi");
    EXPECT_EQ(lines[2], "xin chào");
    st.wrap = false;
    EXPECT_EQ(p.layoutLines("nông trại của tôi", st, width).size(), 1u);
    // A word longer than the box stays whole.
    st.wrap = true;
    EXPECT_EQ(p.layoutLines("supercalifragilistic", st, 10).size(), 1u);
}

// A name wider than its card is never cut mid-word without a mark: it shrinks, and if it still does not fit
// it ends with an ellipsis. Lines that fit are left alone.
TEST(ScreenshotLayoutTest, TextThatDoesNotFitShrinksThenEndsWithAnEllipsis) {
    SdlOffscreen view(200, 100);
    SdlPainter& p = view.painter();
    SdlFonts& f = view.fonts();
    TextStyle st;
    st.face = FontFace::Bold;
    st.pixelSize = 20;
    const std::string ellipsis = "\u2026";
    int full = f.measure("Pumpkin", st.face, 20);
    struct Case {
        std::string text;
        float width, height;
        bool shrinks, ellipsized;
    } cases[] = {
        {"Pumpkin", static_cast<float>(full) + 2, 30, false, false},
        {"Pumpkin", full * 0.8f, 30, true, false},
        {"Pumpkin", full * 0.4f, 30, true, true},
        {"Hãy hoàn thành hướng dẫn", 1000, 30, false, false},
        // Nearly fits: one line a little smaller, never "hướng / dẫn".
        {"Hãy hoàn thành hướng dẫn", f.measure("Hãy hoàn thành hướng dẫn", st.face, 20) * 0.9f, 60, true,
         false},
        // Two lines do not fit one line's height: smaller, still wrapped at a space.
        {"Hãy hoàn thành hướng dẫn", static_cast<float>(f.measure("Hãy hoàn thành", st.face, 20)) + 2, 30,
         true, false},
    };
    for (const Case& c : cases) {
        SdlPainter::FittedText t = p.fitText(c.text, st, c.width, c.height);
        EXPECT_EQ(t.pixelSize < 20, c.shrinks) << c.text << " in " << c.width;
        EXPECT_GE(t.pixelSize, static_cast<int>(20 * SdlPainter::minFitScale)) << c.text;
        bool marked = false;
        std::string joined;
        for (const std::string& l : t.lines) {
            EXPECT_LE(f.measure(l, st.face, t.pixelSize), c.width) << l;
            marked |= l.size() >= ellipsis.size() &&
                      l.compare(l.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0;
            joined += (joined.empty() ? "" : " ") + l;
        }
        EXPECT_EQ(marked, c.ellipsized) << c.text << " in " << c.width;
        for (const std::string& l : t.lines)
            EXPECT_NE(l.substr(0, 4), "dẫn") << "a compound split over two lines";
        if (!c.ellipsized) {
            EXPECT_EQ(joined, c.text) << "broken only at spaces";
        }
    }
}

}  // namespace
}  // namespace lark
