/*
 * Turns UTF-8 text lines into pixel widths and surfaces, mixing a text font with a colour emoji
 * font. A line is decoded to code points and split into runs of text or emoji; measuring and
 * drawing walk the same runs and add up the same widths, so a drawn line is as wide as it
 * measured. Opened fonts, emoji bitmaps and measured widths are cached in the object, which keeps
 * ownership of the fonts and bitmaps it hands out, while the surfaces of a drawn line pass to the
 * caller.
 */
#include "engine/render/SdlFonts.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>

#include "engine/platform/Platform.h"
#include "engine/render/SdlRaster.h"

namespace lark {

void LineSurfaces::free() {
    if (body) SDL_FreeSurface(body);
    if (emoji) SDL_FreeSurface(emoji);
    if (outline) SDL_FreeSurface(outline);
    // Cleared so that a second call frees nothing twice.
    body = emoji = outline = nullptr;
}

SdlFonts::SdlFonts() {
    for (int i = 0; i < 3; ++i) files_[i].path = defaultPath(static_cast<FontFace>(i));
    // SDL_ttf counts its users, so every owner starts and stops it once.
    if (TTF_Init() != 0)
        std::cerr << "fonts: SDL_ttf did not start: " << TTF_GetError() << '\n';
    else
        ttfStarted_ = true;
}

SdlFonts::~SdlFonts() {
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    for (auto& [key, s] : emoji_) SDL_FreeSurface(s);
    // Comes after the fonts are closed, since SDL_ttf must still be running for that.
    if (ttfStarted_) TTF_Quit();
}

std::string SdlFonts::defaultPath(FontFace face) {
    const char* file = face == FontFace::Regular ? "DejaVuSans.ttf"
                       : face == FontFace::Bold  ? "DejaVuSans-Bold.ttf"
                                                 : "NotoColorEmoji.ttf";
    // A game unpacked with its own fonts uses them; elsewhere the system's fonts. Windows has no system
    // copy of these, so a missing one is named where it belongs.
    std::string own = besideProgram(std::string("fonts/") + file);
    if (!own.empty()) return own;
#ifdef _WIN32
    std::string folder = besideProgram("fonts");
    return (folder.empty() ? std::string("fonts") : folder) + "/" + file;
#endif
    return std::string(face == FontFace::Emoji ? "/usr/share/fonts/truetype/noto/"
                                               : "/usr/share/fonts/truetype/dejavu/") +
           file;
}

void SdlFonts::setPath(FontFace face, std::string path) {
    FileData& f = files_[static_cast<int>(face)];
    // Resets tried and ok too, so the new file gets its own attempt even if the old one failed.
    f = FileData{};
    f.path = std::move(path);
    widths_.clear();
}

bool SdlFonts::loadFile(FontFace face) {
    FileData& f = files_[static_cast<int>(face)];
    if (f.tried) return f.ok;
    // Set before the attempt, so a missing file is probed and reported once and later calls get
    // the stored answer.
    f.tried = true;
    std::ifstream in(f.path, std::ios::binary);
    f.ok = static_cast<bool>(in);
    if (!f.ok) std::cerr << "fonts: cannot read " << f.path << '\n';
    return f.ok;
}

TTF_Font* SdlFonts::font(FontFace face, int pixelSize, int outlinePx) {
    if (face == FontFace::Emoji) {
        // Emoji share one font whatever size is asked for; callers scale its bitmaps to the line
        // instead.
        pixelSize = emojiStrike;
        outlinePx = 0;
    }
    // Done before the key is built, so sizes 0 and 1 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 1000);
    auto key = std::make_tuple(static_cast<int>(face), pixelSize, outlinePx);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (!ttfStarted_ || !loadFile(face)) return nullptr;
    FileData& f = files_[static_cast<int>(face)];
    // Read from the file as FreeType needs it: the emoji font is 10 MB, of which a frame needs a few glyphs.
    TTF_Font* font = TTF_OpenFont(f.path.c_str(), pixelSize);
    if (!font) {
        std::cerr << "fonts: cannot open " << f.path << ": " << TTF_GetError() << '\n';
        // From now on loadFile() fails for this face, so sizes not yet open return null without
        // another try; those already in fonts_ stay usable.
        f.ok = false;
        return nullptr;
    }
    // The outline is a setting of the font object, hence its place in the key: the plain and
    // outlined forms are separate fonts.
    if (outlinePx > 0) TTF_SetFontOutline(font, outlinePx);
    fonts_[key] = font;
    return font;
}

bool SdlFonts::provides(FontFace face, char32_t cp) {
    TTF_Font* f = font(face, face == FontFace::Emoji ? emojiStrike : 16);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
}

std::vector<char32_t> SdlFonts::decode(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length: 0xE2 >> 4 is 14, so three bytes. A stray
        // continuation byte, or a sequence cut off by the end of the string, becomes one U+FFFD.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte, then each further byte adds six: E2 82 AC gives
        // 0x2, 0x82, then 0x20AC.
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool bad = false;
        for (int k = 1; k < len; ++k) {
            unsigned char n = static_cast<unsigned char>(s[i + k]);
            if ((n >> 6) != 2) bad = true;
            cp = cp << 6 | (n & 0x3F);
        }
        out.push_back(bad ? 0xFFFD : cp);
        // After a broken sequence only the lead byte is skipped, so E2 41 42 yields U+FFFD, 'A',
        // 'B' and no good character is lost.
        i += bad ? 1 : len;
    }
    return out;
}

namespace {

// Joiners, variation selectors, skin tones, keycaps and tag characters stay with the emoji before them.
bool joinsPrevious(char32_t cp) {
    return cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
           cp == 0x20E3 || (cp >= 0xE0020 && cp <= 0xE007F);
}

bool invisible(char32_t cp) {
    return joinsPrevious(cp) || cp == 0x200B || cp == 0x200C;
}

// The reverse of decode() for one code point: 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// Splits a line where it changes between text and emoji. "Hi" followed by U+2764 U+FE0F gives the
// text run "Hi" and, if the emoji font has the heart, an emoji run holding both code points, so
// the selector reaches the font with its base.
std::vector<SdlFonts::Run> SdlFonts::runs(const std::string& utf8, FontFace face, int) {
    std::vector<Run> out;
    std::vector<char32_t> cps = decode(utf8);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        char32_t cp = cps[i];
        bool emoji;
        if (joinsPrevious(cp) && !out.empty()) {
            emoji = out.back().emoji;
        } else {
            bool presentation = i + 1 < cps.size() && cps[i + 1] == 0xFE0F;
            // The 0x7F test keeps a digit before U+FE0F as text: '1' U+FE0F U+20E3 ends up as a
            // plain "1" when the text font has it. Spaces and control characters never go to the
            // emoji font.
            bool inText = provides(face, cp);
            // Text fonts win unless the emoji form is asked for (or the text font lacks the glyph).
            emoji = ((presentation && cp > 0x7F) || !inText) && cp > 0x20 && provides(FontFace::Emoji, cp);
        }
        if (out.empty() || out.back().emoji != emoji) out.push_back({"", emoji});
        // The run was already added above, so a text run can stay empty; callers have to skip
        // those.
        if (!emoji && invisible(cp)) continue;
        appendUtf8(out.back().text, cp);
    }
    return out;
}

SDL_Surface* SdlFonts::emojiBitmap(const std::string& utf8) {
    if (auto it = emoji_.find(utf8); it != emoji_.end()) return it->second;
    TTF_Font* f = font(FontFace::Emoji, emojiStrike);
    SDL_Surface* s = nullptr;
    if (f && !utf8.empty()) {
        SDL_Surface* raw = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (raw) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    // A failure is stored as null too, so the same run is not rendered again.
    emoji_[utf8] = s;
    return s;
}

bool SdlFonts::hasEmoji(const std::string& utf8) {
    bool any = false;
    for (char32_t cp : decode(utf8)) {
        if (invisible(cp)) continue;
        if (!provides(FontFace::Emoji, cp)) return false;
        any = true;
    }
    // False for an empty string or one of invisible code points alone.
    return any;
}

int SdlFonts::lineHeight(FontFace face, int pixelSize) {
    TTF_Font* f = font(face, pixelSize);
    return f ? TTF_FontHeight(f) : pixelSize;
}

int SdlFonts::emojiWidth(const std::string& utf8, int lineHeight) {
    SDL_Surface* s = emojiBitmap(utf8);
    if (!s || s->h == 0) return 0;
    return static_cast<int>(std::lround(static_cast<double>(s->w) * lineHeight / s->h));
}

int SdlFonts::measure(const std::string& utf8, FontFace face, int pixelSize) {
    std::unordered_map<std::string, int>& known =
        widths_[static_cast<int>(face) << 16 | (pixelSize & 0xffff)];
    if (auto it = known.find(utf8); it != known.end()) return it->second;
    // Texts that change every frame (counters, timers) would grow it without end.
    if (known.size() >= maxWidths) known.clear();
    int total = measureNow(utf8, face, pixelSize);
    known.emplace(utf8, total);
    return total;
}

int SdlFonts::measureNow(const std::string& utf8, FontFace face, int pixelSize) {
    TTF_Font* f = font(face, pixelSize);
    if (!f) return 0;
    int total = 0, h = TTF_FontHeight(f);
    for (const Run& r : runs(utf8, face, pixelSize)) {
        if (r.emoji) {
            total += emojiWidth(r.text, h);
        } else if (!r.text.empty()) {
            int w = 0, hh = 0;
            TTF_SizeUTF8(f, r.text.c_str(), &w, &hh);
            total += w;
        }
    }
    return total;
}

// Renders each run to its own piece while adding up the width, then copies the pieces onto blank
// surfaces of the full line size.
LineSurfaces SdlFonts::renderLine(const std::string& utf8, FontFace face, int pixelSize, int outlinePx) {
    LineSurfaces out;
    TTF_Font* f = font(face, pixelSize);
    if (!f || utf8.empty()) return out;
    TTF_Font* of = outlinePx > 0 ? font(face, pixelSize, outlinePx) : nullptr;
    const int h = TTF_FontHeight(f);
    const SDL_Color white{255, 255, 255, 255};

    struct Piece {
        SDL_Surface* surface;
        SDL_Surface* outline;
        bool emoji;
        int x;
    };
    std::vector<Piece> pieces;
    int x = 0;
    for (const Run& r : runs(utf8, face, pixelSize)) {
        if (r.text.empty()) continue;
        if (r.emoji) {
            int w = emojiWidth(r.text, h);
            SDL_Surface* bmp = emojiBitmap(r.text);
            // The piece holds the resampled surface, which is freed below; the bitmap itself stays
            // in the cache.
            if (bmp && w > 0) pieces.push_back({SdlRaster::resample(bmp, w, h), nullptr, true, x});
            x += w;
            continue;
        }
        int w = 0, hh = 0;
        TTF_SizeUTF8(f, r.text.c_str(), &w, &hh);
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, r.text.c_str(), white);
        SDL_Surface* o = of ? TTF_RenderUTF8_Blended(of, r.text.c_str(), white) : nullptr;
        pieces.push_back({s, o, false, x});
        x += w;
    }
    // A line of invisible characters adds up to 0 and still gets a body one pixel wide.
    const int width = std::max(1, x);
    auto blank = [](int w, int hh) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, hh, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s) SDL_FillRect(s, nullptr, 0);
        return s;
    };
    out.body = blank(width, h);
    bool anyEmoji = std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.emoji; });
    if (anyEmoji) out.emoji = blank(width, h);
    if (of) {
        // Room for the outline on both sides: a 100 x 20 line with an outline of 2 needs 104 x 24.
        out.outline = blank(width + 2 * outlinePx, h + 2 * outlinePx);
        out.outlinePx = outlinePx;
    }
    for (Piece& p : pieces) {
        if (p.surface) {
            // Copies colour and alpha as they are. Blending onto the transparent surface would
            // darken soft edges: white at alpha 128 would land as grey 128.
            SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
            SDL_Rect at{p.x, 0, p.surface->w, p.surface->h};
            SDL_BlitSurface(p.surface, nullptr, p.emoji ? out.emoji : out.body, &at);
            SDL_FreeSurface(p.surface);
        }
        if (p.outline) {
            SDL_SetSurfaceBlendMode(p.outline, SDL_BLENDMODE_NONE);
            // No shift by outlinePx: the outlined piece carries that margin itself, so body pixel
            // x matches outline pixel x + outlinePx.
            SDL_Rect at{p.x, 0, p.outline->w, p.outline->h};
            SDL_BlitSurface(p.outline, nullptr, out.outline, &at);
            SDL_FreeSurface(p.outline);
        }
    }
    return out;
}

}  // namespace lark
