#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace lark {

enum class FontFace { Regular, Bold, Emoji };

// One text line drawn white (to be tinted) plus, apart, the colour emoji it contains and its outline.
struct LineSurfaces {
    SDL_Surface* body = nullptr;     // white glyphs, alpha carries coverage
    SDL_Surface* emoji = nullptr;    // colour emoji at their places, or null when there are none
    SDL_Surface* outline = nullptr;  // white outline shape, outlinePx larger on every side, or null
    int outlinePx = 0;
    void free();
};

// The fonts, opened on first use: DejaVu Sans (regular, bold) and Noto Color Emoji.
class SdlFonts {
public:
    SdlFonts();
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    static std::string defaultPath(FontFace face);
    // Points a face at another file (before first use).
    void setPath(FontFace face, std::string path);

    // Null when the font file cannot be opened (reported once).
    TTF_Font* font(FontFace face, int pixelSize, int outlinePx = 0);
    bool provides(FontFace face, char32_t codePoint);

    // Emoji come as bitmaps of one fixed size: this is that strike, cached; owned by SdlFonts.
    SDL_Surface* emojiBitmap(const std::string& utf8);
    // True when every visible code point has an emoji glyph.
    bool hasEmoji(const std::string& utf8);

    int lineHeight(FontFace face, int pixelSize);
    // Width in pixels of one line, emoji included.
    int measure(const std::string& utf8, FontFace face, int pixelSize);
    // Caller frees the surfaces; body is null only for an empty line or a missing font.
    LineSurfaces renderLine(const std::string& utf8, FontFace face, int pixelSize, int outlinePx);

    static std::vector<char32_t> decode(const std::string& utf8);

    static constexpr int emojiStrike = 109;

private:
    struct Run {
        std::string text;
        bool emoji;
    };
    std::vector<Run> runs(const std::string& utf8, FontFace face, int pixelSize);
    int emojiWidth(const std::string& utf8, int lineHeight);
    int measureNow(const std::string& utf8, FontFace face, int pixelSize);
    bool loadFile(FontFace face);

    struct FileData {
        std::string path;
        bool tried = false;
        bool ok = false;
    };
    FileData files_[3];
    std::map<std::tuple<int, int, int>, TTF_Font*> fonts_;
    std::map<std::string, SDL_Surface*> emoji_;
    // Widths already measured, per face and size: texts are laid out again every frame they are drawn.
    std::unordered_map<int, std::unordered_map<std::string, int>> widths_;
    static constexpr std::size_t maxWidths = 4096;
    bool ttfStarted_ = false;
};

}  // namespace lark
