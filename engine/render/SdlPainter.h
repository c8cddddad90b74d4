#pragma once
#include <SDL.h>

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/SdlFonts.h"
#include "engine/render/TurnedPictures.h"

namespace lark {

// Where a picture goes on screen: centre and size in pixels (negative sizes mirror it), rotation in degrees
// counter-clockwise as seen.
struct Placement {
    float cx = 0, cy = 0;
    float w = 0, h = 0;
    float angle = 0;
};

// How much of an image shows: the part from origin up to amount (0..1).
enum class FillKind { None, Horizontal, Vertical, Radial };
struct FillSpec {
    FillKind kind = FillKind::None;
    float amount = 1;
    int origin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 from the top
    bool clockwise = true;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// A block of text in a box; sizes in screen pixels.
struct TextStyle {
    FontFace face = FontFace::Regular;
    int pixelSize = 14;
    Color color{0, 0, 0, 1};
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;
    float lineSpacing = 1;
    int outlinePx = 0;
    Color outlineColor{0, 0, 0, 1};
    bool shadow = false;
    Vec2 shadowOffset{1, -1};  // pixels, y up
    Color shadowColor{0, 0, 0, 0.5f};
};

// Draws pictures, rectangles and text with an SDL renderer; textures are cached per picture and pixel size.
class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, SdlFonts& fonts);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    SdlFonts& fonts() { return fonts_; }
    // The surface SDL's software renderer draws into (the offscreen picture, the window's surface): a
    // batch then blends one-to-one copies and fills rectangles in its pixels itself, giving SDL's own
    // values (SoftBlit). Null: all SDL.
    void setTarget(SDL_Surface* target) { target_ = target; }
    // On by default; off, a batch leaves every copy and fill to SDL (for comparing).
    void setOwnBlend(bool on) { ownBlend_ = on; }
    // On by default; off, SDL turns the picture afresh for every turned copy and every area it meets (for
    // comparing).
    void setKeepTurned(bool on) { keepTurned_ = on; }

    void clear(Color c);
    void drawPicture(const Picture& picture, const Placement& at, Color tint, const FillSpec& fill = {});
    // Whether drawing a picture at `now` gives exactly the pixels of drawing it at `was` moved by (dx, dy)
    // whole pixels: every part of it placed one to one (not turned, mirrored or partly filled) on pixels
    // that moved by just that much once rounded. A plain rectangle of one colour whose rounded edges moved
    // otherwise differs only along them: given `edges`, those strips are added there instead.
    static bool movesWhole(const Picture& picture, const Placement& was, const Placement& now, int dx, int dy,
                           std::vector<SDL_Rect>* edges = nullptr);
    // The parts of a that are not in b (up to four rectangles), added to out.
    static void subtract(const SDL_Rect& a, const SDL_Rect& b, std::vector<SDL_Rect>& out);
    // Two sizes of a picture this close are one size placed through floats (an interface laid out anew);
    // movesWhole lets the rounded boxes decide.
    static constexpr float sizeNoise = 0.01f;
    void fillRect(const SDL_FRect& rect, Color c);
    // Lines are wrapped to the box width (when asked) and aligned inside the box.
    void drawText(const std::string& text, const TextStyle& style, const SDL_FRect& box, float alpha = 1);
    // The pixels drawText would touch (draws nothing): every line's body, outline, shadow and emoji.
    SDL_Rect textBounds(const std::string& text, const TextStyle& style, const SDL_FRect& box,
                        float alpha = 1);
    // Whether drawing a text in box `now` gives exactly the pixels of drawing it in `was` moved by (dx, dy)
    // whole pixels: every line, outline and shadow placed at its place there moved by just that much.
    bool textMovesWhole(const std::string& text, const TextStyle& style, const SDL_FRect& was,
                        const SDL_FRect& now, float alpha, int dx, int dy);
    // The lines drawText would make, for measuring.
    std::vector<std::string> layoutLines(const std::string& text, const TextStyle& style, float boxWidth);
    // A wrapping text laid out to its box: wrapped at spaces only (a phrase that nearly fits is shrunk onto
    // one line instead); when a word is wider than the box or the
    // lines are taller than it, the size steps down to minFitScale of the asked size, and a line still too
    // wide ends with "…". Never a word cut without a mark.
    struct FittedText {
        int pixelSize = 0;
        std::vector<std::string> lines;
    };
    FittedText fitText(const std::string& text, const TextStyle& style, float boxWidth, float boxHeight);
    // The same, remembered (up to fitCacheEntries, then started afresh): texts are laid out every frame
    // drawn.
    const FittedText& fittedText(const std::string& text, const TextStyle& style, float boxWidth,
                                 float boxHeight);
    static constexpr std::size_t fitCacheEntries = 4096;
    static constexpr float minFitScale = 0.6f;
    // A phrase that fits one line at this fraction of its size is shrunk onto one line instead of wrapped.
    static constexpr float oneLineScale = 0.85f;
    // Clips later drawing to a rectangle of pixels; null clears it.
    void setClip(const SDL_Rect* rect);

    // Drawing between beginBatch() and endBatch() is only listed; endBatch() then draws each step only where
    // nothing opaque listed after it covers it. The pixels are the same (an opaque pixel replaces whatever
    // lay under it), with far less blending. Only on the software renderer, where every blended pixel costs.
    void beginBatch();
    void endBatch();
    // On by default on the software renderer; off, every step is drawn as it comes (for comparing).
    void setCulling(bool on) { culls_ = on && software_; }
    // The next batch draws only inside these rectangles of whole cells (disjoint; null: everywhere), as
    // if each were a batch of its own clipped to it, in one pass: each step is listed and planned once.
    // Only where batches are planned (drawsInAreas); else each area is drawn as a clipped batch of its own.
    static constexpr int cellSize = 8;
    void setAreas(const std::vector<SDL_Rect>* areas) { areas_ = areas; }
    bool drawsInAreas() const;
    // Moves the target's pixels by (dx, dy) whole pixels, as a view panned over them; what comes in at the
    // edges is left as it was, to be drawn. Only where the painter draws straight into the target's own
    // pixels (setTarget, unscaled); false, and nothing moved, elsewhere. Given `inside`, only the pixels
    // inside that rectangle move, and only within it (a list dragged inside its clip).
    bool scroll(int dx, int dy, const SDL_Rect* inside = nullptr);
    struct BatchStats {
        int steps = 0;    // drawing steps listed in the last batch
        int skipped = 0;  // of them, wholly covered and not drawn
        int pieces = 0;   // draws issued for the steps drawn only in part
        int blended = 0;  // copies (or pieces of them) blended by us rather than by SDL
        int turned = 0;   // of them, turned copies blended from a turned picture kept for the frame
    };
    const BatchStats& batchStats() const { return batchStats_; }

    // While the view zooms, a large picture (stepArea pixels or more) not yet made at the size it is shown
    // is drawn from its texture at the scale step above (eighths of an octave), so a zoom makes it once per
    // step rather than once per frame; once the zoom stops, pictures are made at their own size again.
    // Smaller pictures cost less to make anew than to copy scaled.
    void setZooming(bool zooming) { zooming_ = zooming; }
    static constexpr long stepArea = 160 * 160;
    // On by default where a scaled copy is the graphics processor's (an accelerated renderer), off on the
    // software one, where copying scaled costs as much as making the picture anew (bench
    // drawFarmFrameZooming); off, a zoom makes every picture at every size it passes.
    void setScaleSteps(bool on) { stepsOn_ = on; }
    // This frame drew some picture from a scale step: the next one should be drawn, changed or not, to
    // show it at its own size.
    bool drewFromSteps() const { return drewFromSteps_; }
    // The scale step a picture shown at w x h pixels is drawn from while zooming (w x h when small).
    static void scaleStep(int& w, int& h);

    // Drops cached textures not used for a while once the cache passes its budget; called once per frame.
    void endFrame();
    std::size_t cachedTextures() const { return cache_.size(); }
    // Turned pictures count in the budget with the rest.
    std::size_t cachedBytes() const { return bytes_ + turned_.bytes(); }
    // Turned pictures kept (one per picture, size, angle and mirroring drawn), and those made in the
    // last frame.
    std::size_t cachedTurned() const { return turned_.size(); }
    int turnedLastFrame() const { return lastTurned_; }
    // The pictures of text lines have a bound of their own: timers and counters make a new one every
    // second, none of them used again. Past either bound the least recently used go (never one drawn in
    // the last two frames).
    // A busy session shows about 360 lines (2 MB).
    static constexpr std::size_t textCacheEntries = 1024;
    static constexpr std::size_t textCacheBytes = 4u << 20;
    // Every cached picture together (text lines included), sized for a phone: a played farm panned,
    // zoomed and its shop gone through keeps about 40 MB if nothing is dropped, yet each new zoom, pulse
    // or dialog makes pictures again at new sizes and most are never shown again, so the cache fills any
    // budget; at this one the busy farm re-makes a few pictures a round. A picture shown at a new size
    // every frame (a scale animation) keeps only the size it shows: the sizes made in the last three
    // frames and no longer drawn go when the next is made, unless such a size comes back (a pulse, an
    // effect played again): made once more, it stays like the rest.
    static constexpr std::size_t pictureBudget = 32u << 20;
    std::size_t cachedTextPictures() const { return textEntries_; }
    // Pictures made (not found in the cache) in the last frame, and their pixels, for the window's log.
    int madeLastFrame() const { return lastMade_; }
    long madePixelsLastFrame() const { return lastMadePixels_; }
    std::size_t cachedTextBytes() const { return textBytes_; }
    void setBudget(std::size_t bytes) { budget_ = bytes; }
    void clearCache();

private:
    struct Entry {
        SDL_Texture* texture = nullptr;  // on the software renderer made only once SDL is to draw it
        SDL_Surface* pixels = nullptr;   // on the software renderer, the picture itself (ARGB8888)
        int w = 0, h = 0;
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0, made = 0;
        std::uint64_t id = 0;      // never reused: names it to its turned pictures
        std::uint64_t serial = 0;  // the picture it was made from at this size (0: a text line, a tile)
        std::list<std::string>::iterator lru;
        bool text = false;  // a text line's picture, also in textLru_
        std::list<std::string>::iterator textLru;
        // Per row: the first and one past the last pixel of its longest opaque run, then of its pixels that
        // are not wholly transparent; empty when unknown.
        std::vector<std::uint16_t> solid;
        int memo = -1;      // its slot in leafMemo_, if it has one
        int lineMemo = -1;  // a text line's part: its line's slot in lineMemo_, if it has one
        bool drawable() const { return texture || pixels; }
    };
    // The pictures last found by picture and size, so a frame's lookups of them build and hash no name:
    // a slot per (serial, w, h) hash, the latest one kept, emptied when its entry goes.
    struct LeafMemo {
        std::uint64_t serial = 0;
        int w = 0, h = 0;
        Entry* entry = nullptr;
    };
    static constexpr std::size_t leafMemoSlots = 4096;  // the slot is a hash's top 12 bits
    std::vector<LeafMemo> leafMemo_ = std::vector<LeafMemo>(leafMemoSlots);
    // The same for text lines: a slot per (text, face, size, outline) hash, its parts' entries, emptied when
    // one of them goes.
    struct LineMemo {
        std::string text;
        int face = -1, px = 0, outlinePx = 0;
        Entry *body = nullptr, *emoji = nullptr, *outline = nullptr;
    };
    static constexpr std::size_t lineMemoSlots = 1024;
    std::vector<LineMemo> lineMemo_ = std::vector<LineMemo>(lineMemoSlots);
    void forgetLine(std::size_t slot);
    // One SDL drawing call, as drawn now or listed in a batch.
    struct Step {
        enum class Kind : std::uint8_t { Clear, Fill, FillF, Copy, CopyEx, Geometry };
        Kind kind = Kind::Clear;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;  // fills
        SDL_Color color{};                          // fill colour, or the texture's colour and alpha
        bool clipped = false;
        SDL_Rect clip{};
        SDL_Rect dst{};    // Clear, Fill, Copy: the pixels; the others: a box round them
        SDL_FRect fdst{};  // FillF, CopyEx
        float angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        Entry* entry = nullptr;
        int first = 0, count = 0;  // a step drawn in part: its pieces
        bool perArea = false;      // one that cannot be cut, drawn clipped to each area it meets
        int vertexFirst = 0, vertexCount = 0, indexFirst = 0, indexCount = 0;  // Geometry
        bool skip = false;
    };
    struct TextLine {
        Entry* body = nullptr;
        Entry* emoji = nullptr;
        Entry* outline = nullptr;
        int outlinePx = 0;
        int w = 0, h = 0;
    };
    Entry* lookup(const std::string& key);
    void touch(Entry& e);
    Entry* store(const std::string& key, SDL_Surface* surface, bool text = false);  // takes the surface
    void evict(std::unordered_map<std::string, Entry>::iterator it);
    Entry* leafTexture(const Picture& picture, int w, int h);
    static std::string leafKey(const Picture& picture, int w, int h);
    TextLine line(const std::string& text, FontFace face, int px, int outlinePx);
    void drawLeaf(const Picture& picture, const Placement& at, Color tint, const FillSpec& fill);
    // Where a leaf's pixels go when it is drawn unturned: its box rounded to whole pixels.
    static SDL_Rect placedBox(const Placement& at);
    static constexpr int tileSize = 256;
    void drawTiles(const Picture& picture, const SDL_Rect& dst, int viewW, int viewH, Color tint);
    void drawTexture(Entry& e, const Placement& at, Color tint, const FillSpec& fill);
    void drawLineTexture(Entry* e, float x, float y, Color c);
    // Lists drawText's steps after those already listed, as a batch would; returns where they start.
    std::size_t listText(const std::string& text, const TextStyle& style, const SDL_FRect& box, float alpha);
    void copy(Entry& e, const SDL_Rect& dst, SDL_Color mods);
    Step& step(Step::Kind kind);
    void submit(Step& s);
    void plan(int viewW, int viewH);
    bool trimToInk(const Step& s, SDL_Rect& box) const;
    void cutIntoPieces(Step& s, const SDL_Rect& box);
    void cover(const Step& s, const SDL_Rect& box);
    bool opaque(const Step& s) const;
    void emit(const Step& s, bool whole);
    void useClip(bool clipped, const SDL_Rect& clip);
    SDL_Texture* textureOf(Entry& e);
    bool blendOwn(const Step& s, bool whole);
    bool fillOwn(const Step& s, bool whole);
    bool turnOwn(const Step& s);
    void release(Entry& e);

    SDL_Renderer* renderer_;
    SdlFonts& fonts_;
    std::unordered_map<std::string, Entry> cache_;
    std::list<std::string> lru_;  // most recently used first
    std::size_t bytes_ = 0;
    std::size_t budget_ = pictureBudget;
    std::list<std::string> textLru_;  // the text lines' pictures alone, most recently used first
    std::unordered_map<std::string, FittedText> fitted_;
    std::string fitKey_, lineKey_, leafKey_;  // kept, so a lookup by name allocates nothing
    // The sizes of pictures made in the last few frames and in this one: a size no longer drawn, when the
    // frame that stopped drawing it made the same picture at another size (a picture growing, shrinking
    // or pulsing, a dialog opening), is dropped at the end of that frame.
    std::vector<std::pair<std::uint64_t, std::string>> madeBefore_, madeNow_;  // picture serial, key
    static constexpr std::uint64_t recentFrames = 3;  // a zoom step held longer keeps its pictures
    // The last sizes dropped so, a pulse's or a replayed effect's few, and how often each was.
    static constexpr std::size_t stepsRemembered = 256;
    std::vector<std::pair<std::string, int>> stepsDropped_;
    std::size_t nextDropped_ = 0;
    std::vector<std::uint64_t> serialsNow_;
    std::size_t textEntries_ = 0, textBytes_ = 0;
    std::uint64_t frame_ = 1;
    std::uint64_t nextId_ = 1;
    TurnedPictures turned_;
    int lastTurned_ = 0;
    int made_ = 0, lastMade_ = 0;
    long madePixels_ = 0, lastMadePixels_ = 0;

    bool software_ = false;  // the renderer is SDL's software one
    SDL_Surface* target_ = nullptr;
    bool ownBlend_ = true, keepTurned_ = true;
    bool direct_ = false;      // this batch may draw straight into target_
    bool sdlPending_ = false;  // SDL may hold drawing not yet done in the target's pixels
    bool culls_ = false;
    bool zooming_ = false, drewFromSteps_ = false, stepsOn_ = true;
    bool batching_ = false;
    bool clipped_ = false, sdlClipped_ = false;  // the clip asked for, and the one SDL has
    SDL_Rect clip_{}, sdlClip_{};
    std::vector<Step> steps_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_Rect> pieces_;
    std::vector<int> open_, opened_;
    // Which cells of the view something opaque already covers, front to back (or lie outside the areas).
    std::vector<std::uint8_t> covered_, outside_;
    const std::vector<SDL_Rect>* areas_ = nullptr;
    int cellsX_ = 0, cellsY_ = 0;
    BatchStats batchStats_;
};

}  // namespace lark
