/*
 * Turns pictures, fills and text into a list of drawing steps and puts them on an SDL renderer.
 * Outside a batch submit() emits a step at once; in a batch the steps pile up until endBatch(),
 * where plan() walks them front to back to drop what is hidden and the rest is emitted in listing
 * order. emit() first tries to write into target_ directly and falls back to SDL, with sdlPending_
 * telling when SDL's queue must be flushed before pixels are touched. Pictures and text lines are
 * rastered once per size into cache_, and steps and memos hold plain pointers to its entries.
 * endFrame() evicts entries, so it belongs after endBatch(), never between listing and emitting.
 */
#include "engine/render/SdlPainter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "engine/render/RenderPath.h"
#include "engine/render/SdlRaster.h"
#include "engine/render/SoftBlit.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lark {

namespace {

// Appends n's digits, then a separator, without making a string.
template <class N>
void appendDigits(std::string& out, N n) {
    // The longest 64-bit integer takes 20 characters, sign included, so to_chars cannot run out of
    // room and ec needs no check.
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, end);
}
template <class N>
void appendNumber(std::string& out, N n, char then = '|') {
    appendDigits(out, n);
    out += then;
}

constexpr float degToRad = 3.14159265358979f / 180.0f;

Uint8 channel(float v) {
    // Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. The clamp comes first because
    // converting a float outside 0..255 to Uint8 is undefined.
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color toSdl(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

int pixels(float v) {
    // A size in whole pixels that is never 0, so a raster can be made for it: -2.5 gives 3 and 0.2
    // gives 1. The sign, which stands for mirroring, is dropped here.
    return std::max(1, static_cast<int>(std::lround(std::abs(v))));
}

// A box of whole pixels round a box of fractional ones, with a pixel to spare for smoothed edges.
SDL_Rect around(float x0, float y0, float x1, float y1) {
    // From 10.2 to 12.5 the left edge becomes 10 - 1 = 9 and the right one 13 + 1 = 14, a width of
    // 5.
    SDL_Rect r{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1, 0, 0};
    r.w = static_cast<int>(std::ceil(x1)) + 1 - r.x;
    r.h = static_cast<int>(std::ceil(y1)) + 1 - r.y;
    return r;
}

bool whole(float v) {
    // The bound keeps a value that passes well inside the range of int, to which fillRect()
    // converts it. NaN fails the first comparison.
    return v == std::floor(v) && std::abs(v) < 1e8f;
}

// Per row, the longest run of fully opaque pixels (there the picture hides whatever lies under it), then
// the first and one past the last pixel that is not wholly transparent (blending the others changes nothing).
std::vector<std::uint16_t> solidRuns(SDL_Surface* s) {
    std::vector<std::uint16_t> out;
    // An empty result means that nothing is known about the rows: opaque() then says no and
    // trimToInk() leaves the box as it is. Columns are kept in 16 bits, hence the limit on the
    // width.
    if (!s || !s->format->Amask || SDL_HasColorKey(s) || s->w > 65535) return out;
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return out;
    if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
    // Four numbers per row, ends being one past the last pixel. A row with the alphas 0, 255, 255,
    // 128, 0 gives 1, 3 for the opaque run and 1, 4 for the ink.
    out.resize(static_cast<std::size_t>(argb->h) * 4);
    const int w = argb->w;
    for (int y = 0; y < argb->h; ++y) {
        auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        // The ink from both ends; only between them can a pixel be opaque.
        int ink0 = 0, ink1 = w;
        while (ink0 < w && (row[ink0] >> 24) == 0) ++ink0;
        while (ink1 > ink0 && (row[ink1 - 1] >> 24) == 0) --ink1;
        // The first of the longest runs, four pixels at a time where all four are alike.
        int best0 = 0, bestLength = 0, run = 0;
        // The argument end is one past the run's last pixel. Only a strictly longer run replaces
        // the best one, so the first of equal runs wins whichever loop found it.
        auto extend = [&](int end, int by) {
            run += by;
            if (run > bestLength) bestLength = run, best0 = end - run;
        };
        int x = ink0;
#if defined(__SSE2__)
        const __m128i amask = _mm_set1_epi32(static_cast<int>(0xff000000u));
        for (; x + 4 <= ink1; x += 4) {
            __m128i p = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), amask);
            // One bit per pixel, the lowest for the leftmost: 0110 means that the middle two are
            // opaque. Such mixed groups are taken pixel by pixel, so a run that crosses from one
            // group into the next keeps its length.
            int solid = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(p, amask)));
            if (solid == 0xf) {
                extend(x + 4, 4);
            } else if (solid == 0) {
                run = 0;
            } else {
                for (int k = 0; k < 4; ++k)
                    if (solid >> k & 1)
                        extend(x + k + 1, 1);
                    else
                        run = 0;
            }
        }
#endif
        // Takes the one to three pixels the groups of four leave over, or the whole of the ink
        // where SSE2 is not available.
        for (; x < ink1; ++x)
            if ((row[x] >> 24) == 255)
                extend(x + 1, 1);
            else
                run = 0;
        out[4 * y] = static_cast<std::uint16_t>(best0);
        out[4 * y + 1] = static_cast<std::uint16_t>(best0 + bestLength);
        // A wholly transparent row is stored as 0, 0. Its start is not below its end, which is how
        // trimToInk() knows to pass over it.
        out[4 * y + 2] = static_cast<std::uint16_t>(ink0 < ink1 ? ink0 : 0);
        out[4 * y + 3] = static_cast<std::uint16_t>(ink0 < ink1 ? ink1 : 0);
    }
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    if (argb != s) SDL_FreeSurface(argb);
    return out;
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, SdlFonts& fonts) : renderer_(renderer), fonts_(fonts) {
    SDL_RendererInfo info;
    // If the query fails, info is not read and the renderer counts as not software. Culling and
    // keeping raw pixels depend on this flag, while the stepped sizes used during a zoom are
    // switched on for the other renderers.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    culls_ = software_;
    stepsOn_ = !software_;
}

SdlPainter::~SdlPainter() {
    clearCache();
}

void SdlPainter::clearCache() {
    // Turned pictures go first, so that release() has none left to search for at each entry. The
    // memos have to be emptied together with cache_ because they point into it. The fitted_
    // results may stay: they hold sizes and strings, no pointers to entries.
    turned_.clear();
    for (auto& [key, e] : cache_) release(e);
    cache_.clear();
    std::fill(leafMemo_.begin(), leafMemo_.end(), LeafMemo{});
    for (LineMemo& m : lineMemo_) m = LineMemo{};
    madeBefore_.clear();
    madeNow_.clear();
    stepsDropped_.clear();
    lru_.clear();
    bytes_ = 0;
    textLru_.clear();
    textEntries_ = textBytes_ = 0;
}

void SdlPainter::clear(Color c) {
    Step& s = step(Step::Kind::Clear);
    s.color = toSdl(c);
    // Alpha is forced to full because opaque() counts a clear as hiding everything beneath it. The
    // box is the whole output, which lets plan() treat a clear like a very large fill.
    s.color.a = 255;
    SDL_GetRendererOutputSize(renderer_, &s.dst.w, &s.dst.h);
    submit(s);
}

void SdlPainter::setClip(const SDL_Rect* rect) {
    clipped_ = rect != nullptr;
    if (rect) clip_ = *rect;
    // In a batch the clip is only remembered, since each step takes its own copy. endBatch() hands
    // the last one set to SDL when it is done.
    if (!batching_) useClip(clipped_, clip_);
}

void SdlPainter::useClip(bool clipped, const SDL_Rect& clip) {
    // sdlClipped_ and sdlClip_ mirror what SDL was last told, which saves calls when neighbouring
    // steps share a clip. Code that sets this renderer's clip without coming through here would
    // make the mirror wrong and a needed call be skipped.
    if (clipped == sdlClipped_ && (!clipped || SDL_RectEquals(&clip, &sdlClip_))) return;
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    sdlClipped_ = clipped;
    sdlClip_ = clip;
}

// Appends a step stamped with the clip now in force. Fill in the returned reference and submit it
// before asking for another step, and do not use it after submit(), which empties the list outside
// a batch.
SdlPainter::Step& SdlPainter::step(Step::Kind kind) {
    Step& s = steps_.emplace_back();
    s.kind = kind;
    s.clipped = clipped_;
    s.clip = clip_;
    return s;
}

void SdlPainter::submit(Step& s) {
    // In a batch the step stays in the list, with its vertices and indices, until endBatch().
    // Otherwise it is drawn whole and the lists are emptied, so the next step starts from index 0
    // again.
    if (batching_) return;
    emit(s, true);
    steps_.clear();
    vertices_.clear();
    indices_.clear();
}

void SdlPainter::copy(Entry& e, const SDL_Rect& dst, SDL_Color mods) {
    Step& s = step(Step::Kind::Copy);
    s.entry = &e;
    s.dst = dst;
    s.color = mods;
    submit(s);
}

void SdlPainter::beginBatch() {
    // Without culling a list would gain nothing: batching_ stays false, each step goes out as it
    // is submitted, and the matching endBatch() returns at once.
    if (!culls_ || RenderPath::legacy) return;
    steps_.clear();
    vertices_.clear();
    indices_.clear();
    batching_ = true;
}

namespace {

// Cells are worked out in the target's pixels; a scaled or shifted view is drawn as listed.
bool unscaled(SDL_Renderer* renderer, int& w, int& h) {
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    return sx == 1 && sy == 1 && viewport.x == 0 && viewport.y == 0 && viewport.w == w && viewport.h == h;
}

}  // namespace

// Tells whether a batch would go through plan(), which is where areas_ takes effect. When this is
// false, setting areas does not limit what is drawn.
bool SdlPainter::drawsInAreas() const {
    int w = 0, h = 0;
    return culls_ && !RenderPath::legacy && unscaled(renderer_, w, h);
}

bool SdlPainter::scroll(int dx, int dy, const SDL_Rect* inside) {
    int w = 0, h = 0;
    // Pixels can be moved in place only if one output pixel is one pixel of target_, it needs no
    // lock and SDL is not drawing into a texture instead. In a batch the listed steps are not in
    // the pixels yet. False means that nothing moved and the caller has to redraw.
    if (batching_ || !culls_ || RenderPath::legacy || !target_ || !unscaled(renderer_, w, h) ||
        target_->w != w || target_->h != h || SDL_MUSTLOCK(target_) || SDL_GetRenderTarget(renderer_))
        return false;
    SDL_Rect area{0, 0, w, h};
    if (inside && !SDL_IntersectRect(inside, &area, &area)) return false;
    // A shift by the full width or height leaves no old pixel to keep.
    if (std::abs(dx) >= area.w || std::abs(dy) >= area.h) return false;
    // What SDL was asked to draw lands in the pixels before they move.
    SDL_RenderFlush(renderer_);
    sdlPending_ = false;
    const int bpp = target_->format->BytesPerPixel, pitch = target_->pitch;
    // In an area 10 wide, dx = 3 moves 7 pixels per row from column 0 to column 3, and dx = -3
    // moves them from column 3 to column 0. Source and destination overlap within a row when dy is
    // 0, which is why memmove is used.
    const std::size_t run = static_cast<std::size_t>(area.w - std::abs(dx)) * bpp;
    auto* base = static_cast<Uint8*>(target_->pixels);
    auto row = [&](int y) {
        Uint8* to = base + static_cast<std::ptrdiff_t>(y) * pitch + (area.x + std::max(dx, 0)) * bpp;
        const Uint8* from =
            base + static_cast<std::ptrdiff_t>(y - dy) * pitch + (area.x + std::max(-dx, 0)) * bpp;
        std::memmove(to, from, run);
    };
    // Rows are taken before they are written over: downwards from the bottom, upwards from the top.
    const int top = area.y, bottom = area.y + area.h;
    if (dy > 0)
        for (int y = bottom - 1; y >= top + dy; --y) row(y);
    else
        for (int y = top; y < bottom + dy; ++y) row(y);
    return true;
}

void SdlPainter::endBatch() {
    if (!batching_) return;
    batching_ = false;
    batchStats_ = {};
    batchStats_.steps = static_cast<int>(steps_.size());
    int w = 0, h = 0;
    if (unscaled(renderer_, w, h)) {
        plan(w, h);
        // Own blending writes straight into target_, so it is allowed under the same conditions as
        // scroll(): equal sizes, no locking and no texture as render target.
        direct_ = ownBlend_ && target_ && target_->w == w && target_->h == h && !SDL_MUSTLOCK(target_) &&
                  !SDL_GetRenderTarget(renderer_);
        // Drawing done before this batch may still be waiting in SDL's queue, so the first direct
        // write must flush it or it would land on top later.
        sdlPending_ = true;
    } else {
        // In a scaled or shifted view the cells would not match the pixels, so nothing is culled
        // and each step is left without pieces.
        pieces_.clear();
        for (Step& s : steps_) s.skip = false, s.count = 0, s.perArea = false;
    }
    // A step with no pieces is drawn whole.
    for (const Step& s : steps_) {
        if (s.skip) continue;
        if (!s.perArea) {
            emit(s, s.count == 0);
            continue;
        }
        const SDL_Rect view{0, 0, w, h};
        // The step is drawn once per area with its clip narrowed to that area. An area that misses
        // either the clip or the step's box is passed over. Where two areas overlapped, a
        // translucent step would be blended twice.
        for (const SDL_Rect& area : *areas_) {
            Step in = s;
            in.clipped = true;
            if (!SDL_IntersectRect(&area, s.clipped ? &s.clip : &view, &in.clip)) continue;
            SDL_Rect meets;
            if (SDL_IntersectRect(&in.clip, &s.dst, &meets)) emit(in, true);
        }
    }
    // Single steps emitted outside a batch go through SDL again. The clip is put back too, as
    // emitting the steps changed it.
    direct_ = false;
    useClip(clipped_, clip_);
    steps_.clear();
    vertices_.clear();
    indices_.clear();
}

bool SdlPainter::opaque(const Step& s) const {
    switch (s.kind) {
        case Step::Kind::Clear:
            return true;
        case Step::Kind::Fill:
            return s.color.a == 255 || s.blend == SDL_BLENDMODE_NONE;
        case Step::Kind::Copy:
            // Blending a pixel of full alpha gives that pixel, whatever the colour it is tinted with.
            return s.color.a == 255 && !s.entry->solid.empty() && s.entry->w == s.dst.w &&
                   s.entry->h == s.dst.h;
        default:
            return false;
    }
}

// Decides for each step whether it is skipped, drawn whole, cut into pieces or clipped to each
// area. The view is divided into square cells, and a 1 in covered_ means that nothing further down
// needs drawing there.
void SdlPainter::plan(int viewW, int viewH) {
    const int C = cellSize;
    // Rounded up, so a strip narrower than a cell at the right or bottom edge gets a cell as well:
    // with cells of 16, a view 100 wide has (100 + 15) / 16 = 7 columns.
    cellsX_ = (viewW + C - 1) / C;
    cellsY_ = (viewH + C - 1) / C;
    const SDL_Rect whole{0, 0, viewW, viewH};
    covered_.assign(static_cast<std::size_t>(cellsX_) * cellsY_, areas_ ? 1 : 0);
    // The steps are looked at only within the areas' bounds.
    SDL_Rect bounds{0, 0, viewW, viewH};
    if (areas_) {
        // Cells outside the areas count as covered: nothing is drawn there.
        bounds = {0, 0, 0, 0};
        for (const SDL_Rect& a : *areas_) {
            SDL_Rect r;
            if (!SDL_IntersectRect(&a, &whole, &r)) continue;
            SDL_UnionRect(&bounds, &r, &bounds);
            // The last row and column come from the last pixel inside, not from the end of the
            // area: with cells of 16, an area from 16 to 32 opens cell (32 - 1) / 16 = 1 and
            // leaves cell 2 closed.
            for (int cy = r.y / C; cy <= (r.y + r.h - 1) / C; ++cy)
                std::fill_n(&covered_[static_cast<std::size_t>(cy) * cellsX_ + r.x / C],
                            (r.x + r.w - 1) / C - r.x / C + 1, std::uint8_t{0});
        }
        // Kept apart because covered_ will soon mix cells outside the areas with cells hidden by
        // opaque steps, and the test for perArea below needs the first kind alone.
        outside_ = covered_;
    }
    pieces_.clear();
    const SDL_Rect view{0, 0, viewW, viewH};
    // Front to back: what is left of each step once everything opaque above it is taken away.
    for (std::size_t i = steps_.size(); i-- > 0;) {
        Step& s = steps_[i];
        // A step counts as hidden until an uncovered cell is found under it, so each early exit
        // below leaves it skipped.
        s.skip = true;
        s.count = 0;
        s.perArea = false;
        SDL_Rect box = s.dst;
        // Cuts the box down to what can show. An empty intersection makes inside false, while a
        // clear is not cut by its clip because SDL's clear ignores it.
        bool inside = (s.kind == Step::Kind::Clear || !s.clipped || SDL_IntersectRect(&box, &s.clip, &box)) &&
                      SDL_IntersectRect(&box, &view, &box);
        bool beyond = false;  // it reaches past the areas' bounds
        if (inside && areas_) {
            SDL_Rect in;
            inside = SDL_IntersectRect(&box, &bounds, &in);
            beyond = !SDL_RectEquals(&in, &box);
            box = in;
        }
        // These can be split at whole pixels and still give the same picture. A stretched or
        // turned copy, a polygon or a fill with fractional edges could be filtered differently
        // along the cuts, so those go out in one go.
        bool cuttable = s.kind == Step::Kind::Clear || s.kind == Step::Kind::Fill ||
                        (s.kind == Step::Kind::Copy && s.entry->w == s.dst.w && s.entry->h == s.dst.h);
        if (inside && cuttable && s.kind == Step::Kind::Copy) inside = trimToInk(s, box);
        if (!inside) {
            ++batchStats_.skipped;
            continue;
        }
        int cx0 = box.x / C, cy0 = box.y / C, cx1 = (box.x + box.w - 1) / C, cy1 = (box.y + box.h - 1) / C;
        bool any = false, all = true;
        for (int cy = cy0; cy <= cy1 && (all || !any); ++cy) {
            const std::uint8_t* row = &covered_[static_cast<std::size_t>(cy) * cellsX_];
            // An uncovered cell sets any to true and a covered one sets all to false, in one
            // assignment. The row loop ends early once both are settled, because a mixed box needs
            // no more counting.
            for (int cx = cx0; cx <= cx1; ++cx) (row[cx] ? all : any) = !row[cx];
        }
        if (!any) {
            ++batchStats_.skipped;
            continue;
        }
        s.skip = false;
        // A box trimmed to the ink is drawn as one piece even when nothing covers it.
        if (!all || !SDL_RectEquals(&box, &s.dst)) {
            if (cuttable) cutIntoPieces(s, box);
        }
        // One that cannot be cut and reaches outside the areas is drawn clipped to each of them.
        if (!cuttable && areas_) {
            s.perArea = beyond;
            for (int cy = cy0; cy <= cy1 && !s.perArea; ++cy) {
                const std::uint8_t* row = &outside_[static_cast<std::size_t>(cy) * cellsX_];
                for (int cx = cx0; cx <= cx1; ++cx)
                    if (row[cx]) {
                        s.perArea = true;
                        break;
                    }
            }
        }
        // Done after the step's own cells were tested and cut, or it would hide itself. The steps
        // still to come in this loop were listed earlier and lie underneath.
        if (opaque(s)) cover(s, box);
    }
}

// Shrinks box to the smallest rectangle holding all the ink within it, and returns false when
// there is none, so the step is skipped. The box must already lie inside s.dst, because rows are
// indexed by y - s.dst.y without a check.
bool SdlPainter::trimToInk(const Step& s, SDL_Rect& box) const {
    const std::vector<std::uint16_t>& rows = s.entry->solid;
    if (rows.empty()) return true;
    // Starts inside out, with each edge at the opposite side, so the first row with ink sets all
    // four. If no row has any, y0 stays at or below y1 on the screen and the test after the loop
    // catches it.
    int y0 = box.y + box.h, y1 = box.y, x0 = box.x + box.w, x1 = box.x;
    for (int y = box.y; y < box.y + box.h; ++y) {
        std::size_t ty = static_cast<std::size_t>(y - s.dst.y);
        int a = std::max(box.x, s.dst.x + rows[4 * ty + 2]),
            b = std::min(box.x + box.w, s.dst.x + rows[4 * ty + 3]);
        if (a >= b) continue;
        y0 = std::min(y0, y), y1 = y + 1, x0 = std::min(x0, a), x1 = std::max(x1, b);
    }
    if (y0 >= y1) return false;
    box = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Joins uncovered cells into few rectangles. With cells of 16 and a box of 48 x 32 whose right
// column is covered, both rows have the same run and give one piece of 32 x 32. If only the bottom
// right cell is covered, the widths differ and it gives 48 x 16 and 32 x 16.
void SdlPainter::cutIntoPieces(Step& s, const SDL_Rect& box) {
    const int C = cellSize;
    int cx0 = box.x / C, cy0 = box.y / C, cx1 = (box.x + box.w - 1) / C, cy1 = (box.y + box.h - 1) / C;
    s.first = static_cast<int>(pieces_.size());
    // open_ holds the indices of the pieces that reach down to the row above, opened_ those of the
    // current row. They are indices and not pointers because pieces_ can move as it grows.
    open_.clear();
    // Runs of uncovered cells, row by row; a run under one of the same width above it makes that one taller.
    for (int cy = cy0; cy <= cy1; ++cy) {
        // The first and last rows are trimmed to the box, so pieces never reach outside it
        // although cells may.
        int y0 = std::max(box.y, cy * C), y1 = std::min(box.y + box.h, (cy + 1) * C);
        const std::uint8_t* row = &covered_[static_cast<std::size_t>(cy) * cellsX_];
        opened_.clear();
        std::size_t k = 0;
        for (int cx = cx0; cx <= cx1;) {
            if (row[cx]) {
                ++cx;
                continue;
            }
            int start = cx;
            while (cx <= cx1 && !row[cx]) ++cx;
            int x0 = std::max(box.x, start * C), x1 = std::min(box.x + box.w, cx * C);
            while (k < open_.size() && pieces_[open_[k]].x < x0) ++k;
            // Both lists run from left to right, so k only moves forward. The upper piece is made
            // taller only if left edge and width match exactly; otherwise the shape would no
            // longer be a rectangle.
            if (k < open_.size() && pieces_[open_[k]].x == x0 && pieces_[open_[k]].w == x1 - x0) {
                pieces_[open_[k]].h += y1 - y0;
                opened_.push_back(open_[k++]);
            } else {
                pieces_.push_back({x0, y0, x1 - x0, y1 - y0});
                opened_.push_back(static_cast<int>(pieces_.size()) - 1);
            }
        }
        std::swap(open_, opened_);
    }
    s.count = static_cast<int>(pieces_.size()) - s.first;
    batchStats_.pieces += s.count;
}

// Marks the cells this step hides completely; a cell hidden in part stays open, which costs some
// drawing but never loses a pixel. With cells of 16, a box from y = 5 to 40 covers row (5 + 15) /
// 16 = 1 alone, as row 2 would end at 48.
void SdlPainter::cover(const Step& s, const SDL_Rect& box) {
    const int C = cellSize;
    // Only cells wholly inside the box and wholly opaque.
    for (int cy = (box.y + C - 1) / C; (cy + 1) * C <= box.y + box.h; ++cy) {
        int left = box.x, right = box.x + box.w;
        if (s.kind == Step::Kind::Copy) {
            const std::vector<std::uint16_t>& solid = s.entry->solid;
            // The opaque run has to hold in all pixel rows of the cell row, so left and right
            // close in on what the rows share. A row with no opaque pixel has an empty run, which
            // ends the loop with nothing to mark.
            for (int y = cy * C; y < (cy + 1) * C && left < right; ++y) {
                std::size_t ty = static_cast<std::size_t>(y - s.dst.y);
                left = std::max(left, s.dst.x + solid[4 * ty]);
                right = std::min(right, s.dst.x + solid[4 * ty + 1]);
            }
        }
        std::uint8_t* row = &covered_[static_cast<std::size_t>(cy) * cellsX_];
        for (int cx = (left + C - 1) / C; (cx + 1) * C <= right; ++cx) row[cx] = 1;
    }
}

// Copies the entry's pixels into target_ without SDL. False means that nothing was drawn and
// emit() must carry on; true means the step is dealt with, even if its clip left nothing to draw.
bool SdlPainter::blendOwn(const Step& s, bool whole) {
    // Only one to one: a copy stretched to another size is SDL's.
    if (!direct_ || !s.entry->pixels || s.dst.w != s.entry->w || s.dst.h != s.entry->h) return false;
    SoftBlit::Kind kind = SoftBlit::checkedKind(target_->format->format, s.color);
    if (kind == SoftBlit::Kind::None) return false;
    // What SDL was asked to draw before lands in the pixels first.
    if (sdlPending_) SDL_RenderFlush(renderer_), sdlPending_ = false;
    if (whole) {
        SDL_Rect clip{0, 0, target_->w, target_->h};
        if (s.clipped && !SDL_IntersectRect(&clip, &s.clip, &clip)) return true;
        SoftBlit::blendClipped(s.entry->pixels, s.dst.x, s.dst.y, target_, clip, s.color, kind);
        ++batchStats_.blended;
        return true;
    }
    // Pieces lie inside the texture, the clip and the view (plan).
    for (const SDL_Rect* p = pieces_.data() + s.first; p != pieces_.data() + s.first + s.count; ++p)
        SoftBlit::blend(s.entry->pixels, SDL_Rect{p->x - s.dst.x, p->y - s.dst.y, p->w, p->h}, target_, p->x,
                        p->y, s.color, kind);
    batchStats_.blended += s.count;
    return true;
}

bool SdlPainter::fillOwn(const Step& s, bool whole) {
    // A clear or a fill without blending overwrites, a blended one mixes. A fill with some other
    // blend mode is neither and is left to SDL.
    bool blended = s.kind == Step::Kind::Fill && s.blend == SDL_BLENDMODE_BLEND;
    bool plain = s.kind == Step::Kind::Clear || (s.kind == Step::Kind::Fill && s.blend == SDL_BLENDMODE_NONE);
    if (!direct_ || !(plain || blended) || !SoftBlit::fillMatchesSdl(target_->format->format, blended))
        return false;
    if (sdlPending_) SDL_RenderFlush(renderer_), sdlPending_ = false;
    Uint32 pixel = SoftBlit::fillPixel(target_, s.color);
    auto fill = [&](const SDL_Rect& r) {
        if (blended)
            SoftBlit::blendFill(target_, r, s.color);
        else
            SoftBlit::fill(target_, r, pixel);
    };
    SDL_Rect view{0, 0, target_->w, target_->h}, r;
    if (whole) {
        // A clear ignores the clip.
        SDL_Rect area = s.kind == Step::Kind::Clear ? view : s.dst;
        if (SDL_IntersectRect(&area, &view, &r) &&
            (s.kind == Step::Kind::Clear || !s.clipped || SDL_IntersectRect(&r, &s.clip, &r)))
            fill(r);
        return true;
    }
    // Pieces of a fill need no clip here: plan() has already cut them to the step's clip, or left
    // the clip out for a clear.
    for (const SDL_Rect* p = pieces_.data() + s.first; p != pieces_.data() + s.first + s.count; ++p)
        if (SDL_IntersectRect(p, &view, &r)) fill(r);
    return true;
}

// Draws a turned or mirrored copy from a ready-made turned picture instead of having SDL turn it
// each time. False leaves the step to SDL, true means it is finished, including when it was
// clipped away altogether.
bool SdlPainter::turnOwn(const Step& s) {
    if (!direct_ || !keepTurned_ || !s.entry->pixels) return false;
    SoftBlit::Kind kind = SoftBlit::checkedKind(target_->format->format, s.color);
    if (kind == SoftBlit::Kind::None) return false;
    // SDL filters with its texture's mode, which a texture made now takes from the hint.
    int mode = -1;
    if (s.entry->texture) {
        SDL_ScaleMode m;
        if (SDL_GetTextureScaleMode(s.entry->texture, &m) == 0) mode = m;
    }
    // The entry's id is new for each raster, and release() drops turned pictures by that same id,
    // so they do not outlive the pixels they were made from.
    const TurnedPictures::Turned* t = turned_.get(s.entry->id, s.entry->serial, s.entry->pixels, s.fdst.w,
                                                  s.fdst.h, s.angle, s.flip, mode, frame_);
    if (!t) return false;
    if (sdlPending_) SDL_RenderFlush(renderer_), sdlPending_ = false;
    SDL_Rect clip{0, 0, target_->w, target_->h};
    if (!s.clipped || SDL_IntersectRect(&clip, &s.clip, &clip)) {
        // SDL places it from the box's corner truncated to whole pixels.
        SoftBlit::blendClipped(t->pixels, static_cast<int>(s.fdst.x) + t->dx,
                               static_cast<int>(s.fdst.y) + t->dy, target_, clip, s.color, kind);
        ++batchStats_.blended;
        ++batchStats_.turned;
    }
    return true;
}

// Draws one step. With whole set its full box is used; otherwise the count pieces starting at
// first in pieces_ are drawn.
void SdlPainter::emit(const Step& s, bool whole) {
    if (s.kind == Step::Kind::Copy && blendOwn(s, whole)) return;
    if (s.kind == Step::Kind::CopyEx && turnOwn(s)) return;
    if ((s.kind == Step::Kind::Clear || s.kind == Step::Kind::Fill) && fillOwn(s, whole)) return;
    // From here on SDL gets the work, so the next direct write has to flush.
    sdlPending_ = true;
    if (s.kind != Step::Kind::Clear) useClip(s.clipped, s.clip);
    // Asked for only after the direct ways were turned down, so an entry that SDL never draws is
    // spared a texture.
    SDL_Texture* tex = s.entry ? textureOf(*s.entry) : nullptr;
    const SDL_Rect* pieces = pieces_.data() + s.first;
    switch (s.kind) {
        case Step::Kind::Clear:
            SDL_SetRenderDrawColor(renderer_, s.color.r, s.color.g, s.color.b, 255);
            if (whole) {
                SDL_RenderClear(renderer_);
                break;
            }
            // A clear ignores the clip, and so do its pieces.
            useClip(false, s.clip);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRects(renderer_, pieces, s.count);
            break;
        case Step::Kind::Fill:
        case Step::Kind::FillF:
            SDL_SetRenderDrawBlendMode(renderer_, s.blend);
            SDL_SetRenderDrawColor(renderer_, s.color.r, s.color.g, s.color.b, s.color.a);
            if (s.kind == Step::Kind::FillF)
                SDL_RenderFillRectF(renderer_, &s.fdst);
            else if (whole)
                SDL_RenderFillRect(renderer_, &s.dst);
            else
                SDL_RenderFillRects(renderer_, pieces, s.count);
            break;
        case Step::Kind::Copy:
            // One texture serves many steps with different tints, so colour and alpha are set
            // before each use and never assumed from the last one.
            SDL_SetTextureColorMod(tex, s.color.r, s.color.g, s.color.b);
            SDL_SetTextureAlphaMod(tex, s.color.a);
            if (whole) {
                SDL_RenderCopy(renderer_, tex, nullptr, &s.dst);
                break;
            }
            for (int i = 0; i < s.count; ++i) {
                const SDL_Rect& p = pieces[i];
                SDL_Rect src{p.x - s.dst.x, p.y - s.dst.y, p.w, p.h};
                SDL_RenderCopy(renderer_, tex, &src, &p);
            }
            break;
        case Step::Kind::CopyEx:
            SDL_SetTextureColorMod(tex, s.color.r, s.color.g, s.color.b);
            SDL_SetTextureAlphaMod(tex, s.color.a);
            SDL_RenderCopyExF(renderer_, tex, nullptr, &s.fdst, s.angle, nullptr, s.flip);
            break;
        case Step::Kind::Geometry:
            // The tint of a polygon is in its vertices. The texture's own colour is reset to
            // white, or the tint left over from an earlier copy would be multiplied in as well.
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            SDL_RenderGeometry(renderer_, tex, vertices_.data() + s.vertexFirst, s.vertexCount,
                               indices_.data() + s.indexFirst, s.indexCount);
            break;
    }
}

// Finds an entry and marks it as used, which protects it from eviction at the end of this frame.
// Null means that it has to be made.
SdlPainter::Entry* SdlPainter::lookup(const std::string& key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    touch(it->second);
    return &it->second;
}

void SdlPainter::touch(Entry& e) {
    e.lastUsed = frame_;
    // Splicing moves the list node to the front without allocating, and the iterator kept in the
    // entry stays valid. The back of the list is therefore the entry unused for longest.
    lru_.splice(lru_.begin(), lru_, e.lru);
    if (e.text) textLru_.splice(textLru_.begin(), textLru_, e.textLru);
}

// Takes ownership of the surface, which is either kept in the entry or freed here. A null surface
// is allowed and gives an entry with nothing to draw, so callers test drawable() before using the
// result.
SdlPainter::Entry* SdlPainter::store(const std::string& key, SDL_Surface* surface, bool text) {
    // A text line's pictures may be evicted one by one: the one left of a set is made again with the rest.
    if (auto old = cache_.find(key); old != cache_.end()) evict(old);
    Entry e;
    if (surface) {
        ++made_;
        madePixels_ += static_cast<long>(surface->w) * surface->h;
        e.id = nextId_++;
        e.w = surface->w;
        e.h = surface->h;
        if (culls_) e.solid = solidRuns(surface);
        // The software renderer's texture would be a copy of these very pixels: keep them instead, to blend
        // from, and make the texture only if SDL is ever to draw it.
        if (software_ && surface->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(surface)) {
            e.pixels = surface;
        } else {
            e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(surface);
        }
    }
    // A failed texture is remembered too, so it is not retried every frame.
    e.bytes = static_cast<std::size_t>(e.w) * e.h * 4 + 64 + e.solid.size() * sizeof(std::uint16_t);
    e.lastUsed = e.made = frame_;
    lru_.push_front(key);
    e.lru = lru_.begin();
    bytes_ += e.bytes;
    if (text) {
        e.text = true;
        textLru_.push_front(key);
        e.textLru = textLru_.begin();
        ++textEntries_;
        textBytes_ += e.bytes;
    }
    // Elements of an unordered_map do not move when it grows, so steps and memos may hold the
    // returned pointer until the entry is evicted.
    auto [it, inserted] = cache_.emplace(key, std::move(e));
    return &it->second;
}

// Frees what the entry owns but leaves the lists and byte totals alone; evict() sees to those, and
// clearCache() resets them all together.
void SdlPainter::release(Entry& e) {
    if (e.id && !turned_.empty()) turned_.dropSource(e.id);
    if (e.texture) SDL_DestroyTexture(e.texture);
    if (e.pixels) SDL_FreeSurface(e.pixels);
    e.texture = nullptr;
    e.pixels = nullptr;
}

SDL_Texture* SdlPainter::textureOf(Entry& e) {
    if (!e.texture && e.pixels) {
        e.texture = SDL_CreateTextureFromSurface(renderer_, e.pixels);
        if (e.texture) {
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            // The pixels are kept next to the new texture, so the entry now costs twice as much.
            // The same amount goes to the entry and the totals, or evicting it would leave them
            // wrong.
            e.bytes += static_cast<std::size_t>(e.w) * e.h * 4;
            bytes_ += static_cast<std::size_t>(e.w) * e.h * 4;
            if (e.text) textBytes_ += static_cast<std::size_t>(e.w) * e.h * 4;
        }
    }
    return e.texture;
}

// Closes a frame: drops pictures that were one step of an animation, moves the frame counter on,
// then evicts by age until the budgets hold. Pointers to entries taken before this call may be
// dead after it.
void SdlPainter::endFrame() {
    serialsNow_.clear();
    // Sorted so that the loop below can ask by binary search whether this frame made another size
    // of the same picture.
    for (const auto& [serial, key] : madeNow_) serialsNow_.push_back(serial);
    std::sort(serialsNow_.begin(), serialsNow_.end());
    // Made in the last few frames, drawn last in the frame before, not in this one, which made the same
    // picture at another size: one step of an animation, not shown again.
    std::size_t kept = 0;
    for (auto& [serial, key] : madeBefore_) {
        auto it = cache_.find(key);
        // Entries already evicted, or older than recentFrames, leave the watch list; from then on
        // only the budgets can remove them.
        if (it == cache_.end() || it->second.made + recentFrames < frame_) continue;
        if (it->second.lastUsed + 1 == frame_ &&
            std::binary_search(serialsNow_.begin(), serialsNow_.end(), serial)) {
            evict(it);
            // Remembered: dropped so again and again, this size comes back (a pulse, an effect played again).
            const std::string& dropped = key;
            auto seen = std::find_if(stepsDropped_.begin(), stepsDropped_.end(),
                                     [&](const auto& d) { return d.first == dropped; });
            // Once the list is full the places are reused in turn, oldest first, and a size put
            // there starts counting from 1 again.
            if (seen != stepsDropped_.end())
                ++seen->second;
            else if (stepsDropped_.size() < stepsRemembered)
                stepsDropped_.emplace_back(std::move(key), 1);
            else
                stepsDropped_[nextDropped_++ % stepsRemembered] = {std::move(key), 1};
            continue;
        }
        // Packs the survivors to the front in place. The pair is built as a temporary first, so it
        // does no harm when source and destination are the same element.
        madeBefore_[kept++] = {serial, std::move(key)};
    }
    madeBefore_.resize(kept);
    for (auto& made : madeNow_) madeBefore_.push_back(std::move(made));
    madeNow_.clear();
    lastTurned_ = turned_.madeThisFrame();
    turned_.endFrame(frame_);
    ++frame_;
    lastMade_ = std::exchange(made_, 0);
    lastMadePixels_ = std::exchange(madePixels_, 0);
    drewFromSteps_ = false;
    // Turned pictures go first, being quicker made again; textures used in the last two frames stay even
    // over budget: evicting them would thrash.
    if (bytes_ + turned_.bytes() > budget_) turned_.shrink(budget_ > bytes_ ? budget_ - bytes_ : 0, frame_);
    while (bytes_ + turned_.bytes() > budget_ && !lru_.empty()) {
        auto it = cache_.find(lru_.back());
        // frame_ has already moved on, so an entry drawn in the frame just ended has lastUsed + 2
        // equal to frame_ + 1 and stops the loop. The others in the list were used no earlier, so
        // there is no point in looking further.
        if (it->second.lastUsed + 2 > frame_) break;
        evict(it);
    }
    // Text lines have limits of their own on number and bytes, so changing text cannot push out
    // the pictures. They are in lru_ as well and may have gone in the loop above.
    while ((textEntries_ > textCacheEntries || textBytes_ > textCacheBytes) && !textLru_.empty()) {
        auto it = cache_.find(textLru_.back());
        if (it->second.lastUsed + 2 > frame_) break;
        evict(it);
    }
}

// Has to spell the same key as leafTexture() builds in its buffer, or drawLeaf() would miss a size
// that is already there.
std::string SdlPainter::leafKey(const Picture& pic, int w, int h) {
    return "p|" + std::to_string(pic.serial) + "|" + std::to_string(w) + "x" + std::to_string(h);
}

void SdlPainter::scaleStep(int& w, int& h) {
    int longest = std::max(w, h);
    // Small pictures cost little to make at every size.
    if (longest < 24) return;
    // Rounds the longest side up to the next power of 2^(1/8), steps about 9 percent apart. For
    // 100 x 50: log2(100) * 8 = 53.15, up to 54, and 2^(54/8) = 107.6, giving 108 x 54. The tiny
    // subtraction keeps a size already on a step, such as 64, from being lifted to the next.
    double step = std::pow(2.0, std::ceil(std::log2(static_cast<double>(longest)) * 8 - 1e-9) / 8);
    double k = step / longest;
    // Rounding must not make a side smaller than asked for, since the picture is meant to be
    // shrunk when drawn.
    w = std::max(w, static_cast<int>(std::lround(w * k)));
    h = std::max(h, static_cast<int>(std::lround(h * k)));
}

// Takes an entry out of everything that knows it. The memos are cut first, as they hold plain
// pointers that would dangle, and the erase comes last because e refers into the map.
void SdlPainter::evict(std::unordered_map<std::string, Entry>::iterator it) {
    Entry& e = it->second;
    if (e.memo >= 0) leafMemo_[static_cast<std::size_t>(e.memo)].entry = nullptr;
    if (e.lineMemo >= 0) forgetLine(static_cast<std::size_t>(e.lineMemo));
    release(e);
    bytes_ -= e.bytes;
    lru_.erase(e.lru);
    if (e.text) {
        textLru_.erase(e.textLru);
        --textEntries_;
        textBytes_ -= e.bytes;
    }
    cache_.erase(it);
}

// Gives the picture's raster at this size, from the memo, then from the cache by key, or newly
// made. The result is never null but may have nothing to draw if rastering failed.
SdlPainter::Entry* SdlPainter::leafTexture(const Picture& pic, int w, int h) {
    const std::uint64_t mixed = (pic.serial * 0x9E3779B97F4A7C15ull) ^
                                (static_cast<std::uint64_t>(static_cast<std::uint32_t>(w)) << 20) ^
                                static_cast<std::uint32_t>(h);
    // Twelve bits give slots 0 to 4095, which leafMemo_ must have room for. Different pictures can
    // share a slot, so serial and size are compared in full before a hit counts.
    const int slot = static_cast<int>((mixed * 0xff51afd7ed558ccdull) >> 52);  // the top 12 bits
    LeafMemo& memo = leafMemo_[static_cast<std::size_t>(slot)];
    if (memo.entry && memo.serial == pic.serial && memo.w == w && memo.h == h) {
        // A memo hit skips lookup(), so the use has to be noted here or a picture drawn every
        // frame would look old and be evicted.
        touch(*memo.entry);
        return memo.entry;
    }
    // Links slot and entry both ways. The former occupant's link is cut first, or evicting it
    // later would empty a slot that by then belongs to another picture.
    auto remember = [&](Entry* e) {
        if (memo.entry) memo.entry->memo = -1;
        memo = {pic.serial, w, h, e};
        e->memo = slot;
        return e;
    };
    // "p|serial|WxH", in a kept buffer so a frame's lookups allocate nothing
    std::string& key = leafKey_;
    key.assign("p|");
    appendNumber(key, pic.serial, '|');
    appendNumber(key, w, 'x');
    appendDigits(key, h);
    if (Entry* e = lookup(key)) return remember(e);
    SDL_Surface* s = nullptr;
    switch (pic.kind) {
        case PictureKind::Shape:
            s = SdlRaster::shape(pic, w, h);
            break;
        case PictureKind::Emoji: {
            SDL_Surface* bmp = fonts_.hasEmoji(pic.glyphs) ? fonts_.emojiBitmap(pic.glyphs) : nullptr;
            s = bmp ? SdlRaster::fit(bmp, w, h) : SdlRaster::placeholder(w, h);
            break;
        }
        case PictureKind::Text: {
            // Starts at four fifths of the height and shrinks in proportion if too wide: for h =
            // 50 the size is 40, and text 200 wide in a box of 100 gets 40 * 100 / 200 = 20.
            int px = std::max(1, static_cast<int>(h * 0.8f));
            int width = fonts_.measure(pic.glyphs, FontFace::Bold, px);
            if (width > w && width > 0) px = std::max(1, px * w / width);
            LineSurfaces line = fonts_.renderLine(pic.glyphs, FontFace::Bold, px, 0);
            if (line.body) {
                s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
                SDL_FillRect(s, nullptr, 0);
                // The label's own colour is baked in, so the sprite tint multiplies it like any picture.
                SDL_Color c = toSdl(pic.color);
                SDL_SetSurfaceColorMod(line.body, c.r, c.g, c.b);
                SDL_SetSurfaceBlendMode(line.body, SDL_BLENDMODE_BLEND);
                SDL_Rect at{(w - line.body->w) / 2, (h - line.body->h) / 2, line.body->w, line.body->h};
                SDL_BlitSurface(line.body, nullptr, s, &at);
                // Emoji are laid over the body at the same place without the colour modulation, so
                // they keep their own colours.
                if (line.emoji) {
                    SDL_SetSurfaceBlendMode(line.emoji, SDL_BLENDMODE_BLEND);
                    SDL_BlitSurface(line.emoji, nullptr, s, &at);
                }
            }
            line.free();
            break;
        }
        default:
            s = SdlRaster::placeholder(w, h);
            break;
    }
    // A size dropped twice as one step of an animation and shown again recurs: it stays, as pictures
    // shown for a while do, until the budget needs it.
    if (std::none_of(stepsDropped_.begin(), stepsDropped_.end(),
                     [&](const auto& d) { return d.second >= 2 && d.first == key; }))
        madeNow_.emplace_back(pic.serial, key);
    Entry* e = store(key, s);
    e->serial = pic.serial;
    return remember(e);
}

namespace {

// Layers keep their offsets relative to the composite's native size, turned and mirrored with it.
struct LayerPlacer {
    float kx, ky, c, s;
    const Placement& at;
    LayerPlacer(const Picture& pic, const Placement& at_)
        : kx(at_.w / std::max(pic.size.x, 1e-6f)),
          ky(at_.h / std::max(pic.size.y, 1e-6f)),
          c(std::cos(at_.angle * degToRad)),
          s(std::sin(at_.angle * degToRad)),
          at(at_) {}
    Placement operator()(const PictureLayer& layer, const Picture& sub) const {
        float ox = layer.offset.x * kx, oy = -layer.offset.y * ky;
        Placement p;
        // Offsets have y pointing up while the screen has it pointing down, hence the minus signs.
        // Positive angles turn counter-clockwise: at scale 1 and 90 degrees, an offset of (10, 0)
        // lands 10 pixels above the centre.
        p.cx = at.cx + ox * c + oy * s;
        p.cy = at.cy - ox * s + oy * c;
        p.w = sub.size.x * layer.scale.x * kx;
        p.h = sub.size.y * layer.scale.y * ky;
        p.angle = at.angle;
        return p;
    }
};

}  // namespace

// Works down through composites to the leaves, drawing layers in list order so that later ones lie
// on top. The fill is passed on unchanged, so a partial fill cuts each layer by its own box and
// not by that of the composite.
void SdlPainter::drawPicture(const Picture& pic, const Placement& at, Color tint, const FillSpec& fill) {
    if (pic.kind != PictureKind::Composite) {
        drawLeaf(pic, at, tint, fill);
        return;
    }
    LayerPlacer place(pic, at);
    for (const PictureLayer& layer : pic.layers) {
        const Picture& sub = layer.picture ? *layer.picture : PictureLibrary::placeholder();
        drawPicture(sub, place(layer, sub), tint, fill);
    }
}

// Appends the parts of a that lie outside b, at most four. Top and bottom strips take the full
// width, left and right ones just the height in between, so they do not overlap. For a = 0,0,10,10
// and b = 3,0,10,10 the single piece is 0,0,3,10.
void SdlPainter::subtract(const SDL_Rect& a, const SDL_Rect& b, std::vector<SDL_Rect>& out) {
    SDL_Rect in;
    if (!SDL_IntersectRect(&a, &b, &in)) {
        out.push_back(a);
        return;
    }
    if (in.y > a.y) out.push_back({a.x, a.y, a.w, in.y - a.y});
    if (in.y + in.h < a.y + a.h) out.push_back({a.x, in.y + in.h, a.w, a.y + a.h - in.y - in.h});
    if (in.x > a.x) out.push_back({a.x, in.y, in.x - a.x, in.h});
    if (in.x + in.w < a.x + a.w) out.push_back({in.x + in.w, in.y, a.x + a.w - in.x - in.w, in.h});
}

// Tells whether shifting the old pixels by dx, dy gives the picture at its new place. With edges
// given, a plain rectangle may also change its box a little, and the parts to redraw are added
// there. On false, edges may already hold parts from earlier layers and should not be relied on.
bool SdlPainter::movesWhole(const Picture& pic, const Placement& was, const Placement& now, int dx, int dy,
                            std::vector<SDL_Rect>* edges) {
    // Sizes may differ in their last bits (an interface placed through floats): each part's rounded box
    // below is what decides.
    if (std::abs(was.w - now.w) > sizeNoise || std::abs(was.h - now.h) > sizeNoise || was.angle != 0 ||
        now.angle != 0 || now.w < 0 || now.h < 0 || RenderPath::legacy)
        return false;
    if (pic.kind != PictureKind::Composite) {
        SDL_Rect a = placedBox(was), b = placedBox(now);
        a.x += dx;
        a.y += dy;
        if (SDL_RectEquals(&a, &b)) return true;
        // One fill of one colour (drawLeaf): inside both boxes its pixels are the same.
        if (!edges || pic.kind != PictureKind::Shape || pic.shape != ShapeKind::Rect || pic.outlineWidth > 0)
            return false;
        // Both directions are needed: the first finds what the shifted old box shows too much, the
        // second what the new box still lacks.
        subtract(a, b, *edges);
        subtract(b, a, *edges);
        return true;
    }
    LayerPlacer before(pic, was), after(pic, now);
    for (const PictureLayer& layer : pic.layers) {
        const Picture& sub = layer.picture ? *layer.picture : PictureLibrary::placeholder();
        if (!movesWhole(sub, before(layer, sub), after(layer, sub), dx, dy, edges)) return false;
    }
    return true;
}

// Position and size are rounded separately, so a moving picture keeps its pixel size whatever its
// fraction: centre 10.3 and width 4.6 give left edge 8 and width 5. Drawing and movesWhole() both
// use this, and must agree for scrolled pixels to be right.
SDL_Rect SdlPainter::placedBox(const Placement& at) {
    float w = std::abs(at.w), h = std::abs(at.h);
    return {static_cast<int>(std::lround(at.cx - w / 2)), static_cast<int>(std::lround(at.cy - h / 2)),
            pixels(w), pixels(h)};
}

// Picks the cheapest way to draw one picture: a plain fill, tiles for a very large shape, or a
// cached raster of the size needed.
void SdlPainter::drawLeaf(const Picture& pic, const Placement& at, Color tint, const FillSpec& fill) {
    // Sizes below half a pixel are left out here because pixels() would round them up to 1 and
    // leave a visible dot.
    if (std::abs(at.w) < 0.5f || std::abs(at.h) < 0.5f || tint.a <= 0) return;
    if (fill.kind != FillKind::None && fill.amount <= 0) return;
    bool whole = fill.kind == FillKind::None || fill.amount >= 1;
    if (pic.kind == PictureKind::Shape && whole && at.angle == 0 && !RenderPath::legacy) {
        SDL_Rect dst = placedBox(at);
        // A plain rectangle is one fill, with no picture behind it.
        if (pic.shape == ShapeKind::Rect && pic.outlineWidth <= 0) {
            SDL_Color c = toSdl(times(pic.fill, tint));
            if (c.a == 0) return;
            Step& st = step(Step::Kind::Fill);
            // With full alpha, overwriting gives the same result as blending and is quicker.
            st.blend = c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            st.color = c;
            st.dst = dst;
            submit(st);
            return;
        }
        // A shape reaching well past the view is drawn in tiles, and only the tiles in view are made.
        bool mirrored = (at.w < 0 || at.h < 0) && pic.shape == ShapeKind::Polygon;
        int vw = 0, vh = 0;
        SDL_GetRendererOutputSize(renderer_, &vw, &vh);
        if (!mirrored && std::max(dst.w, dst.h) > 2 * tileSize &&
            (dst.x < 0 || dst.y < 0 || dst.x + dst.w > vw || dst.y + dst.h > vh)) {
            drawTiles(pic, dst, vw, vh, tint);
            return;
        }
    }
    int w = pixels(at.w), h = pixels(at.h);
    Entry* e = nullptr;
    // Small pictures are quicker made anew than copied scaled, large ones (an enlarged emoji) the other way.
    bool large = static_cast<long>(w) * h >= stepArea;
    // The lookup is part of the condition: if the exact size is already cached it is used, and
    // only a missing one is replaced by a step size. A miss leaves e null, and the line after this
    // block covers the remaining cases.
    if (zooming_ && stepsOn_ && large && !RenderPath::legacy && !(e = lookup(leafKey(pic, w, h)))) {
        // Drawn slightly shrunk from the step above for now; the frame after the zoom makes its own size.
        int sw = w, sh = h;
        scaleStep(sw, sh);
        if (sw != w || sh != h) drewFromSteps_ = true;
        e = leafTexture(pic, sw, sh);
    }
    if (!e) e = leafTexture(pic, w, h);
    if (e && e->drawable()) drawTexture(*e, at, tint, fill);
}

void SdlPainter::drawTiles(const Picture& pic, const SDL_Rect& dst, int viewW, int viewH, Color tint) {
    SDL_Color t = toSdl(tint);
    // The range of tiles that meet the view. With tiles of 256, a shape at x = -600 and 1000 wide
    // in a view of 300 needs columns 600 / 256 = 2 to (900 - 1) / 256 = 3.
    int tx0 = std::max(0, -dst.x) / tileSize, ty0 = std::max(0, -dst.y) / tileSize;
    int tx1 = (std::min(dst.w, viewW - dst.x) - 1) / tileSize,
        ty1 = (std::min(dst.h, viewH - dst.y) - 1) / tileSize;
    // "p|serial|WxH|tx,ty"
    std::string& key = leafKey_;
    key.assign("p|");
    appendNumber(key, pic.serial, '|');
    appendNumber(key, dst.w, 'x');
    appendNumber(key, dst.h, '|');
    const std::size_t base = key.size();
    for (int ty = ty0; ty <= ty1; ++ty) {
        for (int tx = tx0; tx <= tx1; ++tx) {
            SDL_Rect part{tx * tileSize, ty * tileSize, 0, 0};
            // Tiles in the last column or row are cut to what is left of the shape.
            part.w = std::min(tileSize, dst.w - part.x);
            part.h = std::min(tileSize, dst.h - part.y);
            // Goes back to the common prefix, so only the tile's numbers are rewritten. The extra
            // part after the size keeps these keys apart from that of the whole picture.
            key.resize(base);
            appendNumber(key, tx, ',');
            appendDigits(key, ty);
            Entry* e = lookup(key);
            if (!e) e = store(key, SdlRaster::shapePart(pic, dst.w, dst.h, part));
            if (!e || !e->drawable()) continue;
            copy(*e, SDL_Rect{dst.x + part.x, dst.y + part.y, part.w, part.h}, t);
        }
    }
}

// Draws an entry one to one, turned or mirrored, or partly filled. The st.dst set for the last two
// is a bounding box for culling and does not place the picture.
void SdlPainter::drawTexture(Entry& e, const Placement& at, Color tint, const FillSpec& fill) {
    SDL_Color t = toSdl(tint);
    if (fill.kind == FillKind::None || fill.amount >= 1) {
        int flip = (at.w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (at.h < 0 ? SDL_FLIP_VERTICAL : 0);
        float w = std::abs(at.w), h = std::abs(at.h);
        if (at.angle == 0 && flip == 0) {
            // Whole pixels keep cached textures drawn one to one, crisp and on the fast path.
            copy(e, placedBox(at), t);
        } else {
            Step& st = step(Step::Kind::CopyEx);
            st.entry = &e;
            st.color = t;
            st.fdst = {at.cx - w / 2, at.cy - h / 2, w, h};
            // SDL turns clockwise for positive angles, while placements turn counter-clockwise.
            st.angle = -at.angle;
            st.flip = static_cast<SDL_RendererFlip>(flip);
            // Half the diagonal reaches every corner at any angle: a picture of 30 x 40 stays
            // within 25 pixels of its centre.
            float r = at.angle == 0 ? 0 : std::hypot(w, h) / 2;
            float rx = std::max(r, w / 2), ry = std::max(r, h / 2);
            st.dst = around(at.cx - rx, at.cy - ry, at.cx + rx, at.cy + ry);
            submit(st);
        }
        return;
    }
    // A partial fill is a textured polygon over the part that shows (texture coordinates, v down).
    float a = std::clamp(fill.amount, 0.0f, 1.0f);
    std::vector<SDL_FPoint> poly;
    switch (fill.kind) {
        case FillKind::Horizontal: {
            // An amount of 0.25 shows u from 0 to 0.25, or from 0.75 to 1 when the origin is 1.
            float u0 = fill.origin == 1 ? 1 - a : 0, u1 = fill.origin == 1 ? 1 : a;
            poly = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
            break;
        }
        case FillKind::Vertical: {
            // As v points down, the usual fill grows from the bottom: 0.25 shows v from 0.75 to 1.
            // Origin 1 makes it grow from the top.
            float v0 = fill.origin == 1 ? 0 : 1 - a, v1 = fill.origin == 1 ? a : 1;
            poly = {{0, v0}, {1, v0}, {1, v1}, {0, v1}};
            break;
        }
        default: {
            poly.push_back({0.5f, 0.5f});
            // Steps of at most about 5 degrees: a quarter turn gives 0.25 * 72 = 18 of them. Tiny
            // amounts still get two.
            int steps = std::max(2, static_cast<int>(std::ceil(a * 72)));
            // Origin 0 starts at the top, 1 at the right, 2 at the bottom and 3 at the left.
            float start = 90.0f + fill.origin * -90.0f;
            for (int i = 0; i <= steps; ++i) {
                float deg = start + (fill.clockwise ? -1.0f : 1.0f) * 360.0f * a * i / steps;
                float dx = std::cos(deg * degToRad), dy = -std::sin(deg * degToRad);
                // Stretches the direction until it meets the edge of the unit square. At 45
                // degrees both parts are 0.707, k is 0.5 / 0.707 = 0.707, and the point lands on
                // the corner, 0.5 away on each axis.
                float k = 0.5f / std::max(std::abs(dx), std::abs(dy));
                poly.push_back({0.5f + dx * k, 0.5f + dy * k});
            }
            break;
        }
    }
    float c = std::cos(at.angle * degToRad), s = std::sin(at.angle * degToRad);
    Step& st = step(Step::Kind::Geometry);
    st.entry = &e;
    st.vertexFirst = static_cast<int>(vertices_.size());
    st.indexFirst = static_cast<int>(indices_.size());
    float x0 = at.cx, y0 = at.cy, x1 = at.cx, y1 = at.cy;
    for (SDL_FPoint p : poly) {
        // Moves the origin to the centre before scaling, so that a negative width or height
        // mirrors the polygon. The turn is the same as in LayerPlacer, which keeps filled layers
        // in line with whole ones.
        float x = (p.x - 0.5f) * at.w, y = (p.y - 0.5f) * at.h;
        SDL_FPoint v{at.cx + x * c + y * s, at.cy - x * s + y * c};
        vertices_.push_back({v, t, {p.x, p.y}});
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    st.vertexCount = static_cast<int>(poly.size());
    // A fan of triangles round vertex 0: four points give 0,1,2 and 0,2,3. In a radial fill vertex
    // 0 is the centre, so this also holds past half a turn. Indices count from the step's own
    // first vertex, because emit() passes the vertices from there on.
    for (int i = 1; i + 1 < st.vertexCount; ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    st.indexCount = static_cast<int>(indices_.size()) - st.indexFirst;
    st.dst = around(x0, y0, x1, y1);
    submit(st);
}

void SdlPainter::fillRect(const SDL_FRect& rect, Color col) {
    SDL_Color c = toSdl(col);
    if (c.a == 0) return;
    // A rectangle on whole pixels can be cut, can hide what lies under it and can be filled
    // directly. One with fractions goes to SDL as it is, with a slightly larger box for culling.
    bool exact = whole(rect.x) && whole(rect.y) && whole(rect.w) && whole(rect.h);
    Step& st = step(exact ? Step::Kind::Fill : Step::Kind::FillF);
    st.blend = SDL_BLENDMODE_BLEND;
    st.color = c;
    st.fdst = rect;
    st.dst = exact ? SDL_Rect{static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.w),
                              static_cast<int>(rect.h)}
                   : around(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h);
    submit(st);
}
void SdlPainter::forgetLine(std::size_t slot) {
    LineMemo& m = lineMemo_[slot];
    // All parts must lose their link to the slot, not just the one being evicted; otherwise
    // evicting a sibling later would clear the slot after another line has moved in.
    for (Entry* e : {m.body, m.emoji, m.outline})
        if (e) e->lineMemo = -1;
    m.body = m.emoji = m.outline = nullptr;
    m.face = -1;
}

// Gives the pictures of one line of text, rendering them if they are not cached. The pointers
// belong to the cache. Empty text gives no body, which callers have to check.
SdlPainter::TextLine SdlPainter::line(const std::string& text, FontFace face, int px, int outlinePx) {
    TextLine out;
    if (text.empty()) return out;
    const std::size_t slot =
        (std::hash<std::string_view>{}(text) ^
         (static_cast<std::size_t>(face) * 0x9E3779B97F4A7C15ull +
          static_cast<std::size_t>(px) * 0x100000001B3ull + static_cast<std::size_t>(outlinePx))) %
        lineMemoSlots;
    LineMemo& memo = lineMemo_[slot];
    // Slots are shared by hash, so the text and all its settings are compared before the memo is
    // believed.
    if (memo.body && memo.face == static_cast<int>(face) && memo.px == px && memo.outlinePx == outlinePx &&
        memo.text == text) {
        // Touched as the lookups below would.
        touch(*memo.body);
        if (memo.emoji) touch(*memo.emoji);
        if (outlinePx > 0 && memo.outline) touch(*memo.outline);
        out.body = memo.body;
        out.emoji = memo.emoji && memo.emoji->drawable() ? memo.emoji : nullptr;
        if (outlinePx > 0) {
            out.outline = memo.outline && memo.outline->drawable() ? memo.outline : nullptr;
            out.outlinePx = outlinePx;
        }
        out.w = out.body->w;
        out.h = out.body->h;
        return out;
    }
    // "t|face|px|outline|text" and a last letter for the part: b(ody), e(moji), o(utline)
    std::string& key = lineKey_;
    key.assign("t|");
    appendNumber(key, static_cast<int>(face));
    appendNumber(key, px);
    appendNumber(key, outlinePx);
    key += text;
    key += "|b";
    // Each call changes the last letter of the one shared buffer, so a result has to be used
    // before the next call.
    auto part = [&key](char c) -> const std::string& {
        key.back() = c;
        return key;
    };
    // The body is touched before the other parts, here and on a memo hit, so it is the oldest of
    // the set and is evicted first. A missing body is what causes all parts to be rendered again.
    out.body = lookup(part('b'));
    if (!out.body) {
        LineSurfaces s = fonts_.renderLine(text, face, px, outlinePx);
        out.body = store(part('b'), s.body, true);
        // Stored even when there is no emoji: the empty entry records that fact.
        store(part('e'), s.emoji, true);
        if (outlinePx > 0) store(part('o'), s.outline, true);
        // store() now owns the surfaces, so the pointers are dropped here.
        s.body = s.emoji = s.outline = nullptr;
    }
    Entry* emoji = lookup(part('e'));
    Entry* outline = outlinePx > 0 ? lookup(part('o')) : nullptr;
    out.emoji = emoji && emoji->drawable() ? emoji : nullptr;
    if (outlinePx > 0) {
        out.outline = outline && outline->drawable() ? outline : nullptr;
        out.outlinePx = outlinePx;
    }
    out.w = out.body->w;
    out.h = out.body->h;
    // Remembered only whole: a line whose parts were not all found is looked up by name again.
    if (emoji && (outlinePx == 0 || outline)) {
        if (memo.body) forgetLine(slot);
        memo.text = text;
        memo.face = static_cast<int>(face);
        memo.px = px;
        memo.outlinePx = outlinePx;
        memo.body = out.body;
        memo.emoji = emoji;
        memo.outline = outline;
        for (Entry* e : {memo.body, memo.emoji, memo.outline})
            if (e) {
                // An entry remembers one slot, so any other slot still naming it is emptied before
                // the link is moved.
                if (e->lineMemo >= 0 && e->lineMemo != static_cast<int>(slot))
                    forgetLine(static_cast<std::size_t>(e->lineMemo));
                e->lineMemo = static_cast<int>(slot);
            }
    }
    return out;
}

// Splits text at line breaks and, when wrapping, at spaces. Empty text gives one empty line, and a
// break at the very end adds an empty last line, so blank lines keep their height.
std::vector<std::string> SdlPainter::layoutLines(const std::string& text, const TextStyle& st,
                                                 float boxWidth) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (!st.wrap || boxWidth <= 0 || fonts_.measure(para, st.face, st.pixelSize) <= boxWidth) {
            lines.push_back(para);
        } else {
            // Greedy by words; a single word wider than the box stays whole on its own line.
            std::string current;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                i = sp == std::string::npos ? para.size() : sp + 1;
                std::string candidate = current.empty() ? word : current + " " + word;
                // A word is moved to the next line only if the current one already has something,
                // so the loop always gets on. If five letters fit, "aa bb cc" becomes "aa bb" and
                // "cc". Spaces at the start of a wrapped paragraph are lost, since an empty word
                // leaves current empty.
                if (!current.empty() && fonts_.measure(candidate, st.face, st.pixelSize) > boxWidth) {
                    lines.push_back(current);
                    current = word;
                } else {
                    current = candidate;
                }
            }
            lines.push_back(current);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Lays text out and, when wrapping, shrinks it until it fits the box. The steps are one slightly
// smaller line, then smaller sizes down to minFitScale, then cutting with an ellipsis. Without
// wrapping or a box width the text keeps its size and may stick out.
SdlPainter::FittedText SdlPainter::fitText(const std::string& text, const TextStyle& st, float boxWidth,
                                           float boxHeight) {
    FittedText out{st.pixelSize, layoutLines(text, st, boxWidth)};
    if (!st.wrap || boxWidth <= 0) return out;
    TextStyle sized = st;
    auto fits = [&](const std::vector<std::string>& lines, int px) {
        for (const std::string& l : lines)
            if (fonts_.measure(l, st.face, px) > boxWidth) return false;
        float height = fonts_.lineHeight(st.face, px) * st.lineSpacing * static_cast<float>(lines.size());
        // A single line is accepted whatever its height; only its width can make it shrink.
        return lines.size() <= 1 || boxHeight <= 0 || height <= boxHeight;
    };
    // A short phrase that nearly fits stays on one line, a little smaller, rather than leave a word alone
    // on a second line (and split a Vietnamese compound such as "hướng dẫn").
    if (out.lines.size() > 1 && text.find('\n') == std::string::npos) {
        int oneLine = std::max(1, static_cast<int>(std::floor(st.pixelSize * oneLineScale)));
        if (fonts_.measure(text, st.face, oneLine) <= boxWidth) {
            // Tries sizes from the top, so the largest one that fits is used. It ends at oneLine
            // at the latest, which was just seen to fit.
            int px = st.pixelSize;
            while (px > oneLine && fonts_.measure(text, st.face, px) > boxWidth) --px;
            return {px, {text}};
        }
    }
    int smallest = std::max(1, static_cast<int>(std::lround(st.pixelSize * minFitScale)));
    // Lines are broken anew at each size, because smaller letters may let more words onto a line
    // and so lower the height as well.
    while (!fits(out.lines, out.pixelSize) && out.pixelSize > smallest) {
        sized.pixelSize = --out.pixelSize;
        out.lines = layoutLines(text, sized, boxWidth);
    }
    // Still too wide at the smallest size: the line keeps what fits and ends with an ellipsis.
    const std::string ellipsis = "\u2026";
    for (std::string& l : out.lines) {
        if (fonts_.measure(l, st.face, out.pixelSize) <= boxWidth) continue;
        std::string kept = l;
        while (!kept.empty() && fonts_.measure(kept + ellipsis, st.face, out.pixelSize) > boxWidth) {
            // Steps back over UTF-8 continuation bytes, which start with the bits 10, so a whole
            // character goes at a time: for "ẫ", three bytes long, cut moves back two more places
            // to its first byte.
            std::size_t cut = kept.size() - 1;
            while (cut > 0 && (static_cast<unsigned char>(kept[cut]) & 0xC0) == 0x80) --cut;
            kept.erase(cut);
        }
        while (!kept.empty() && kept.back() == ' ') kept.pop_back();
        // If not even one letter fits beside it, the ellipsis is left alone, even where it is
        // wider than the box.
        l = kept + ellipsis;
    }
    return out;
}

void SdlPainter::drawLineTexture(Entry* e, float x, float y, Color col) {
    if (!e || !e->drawable()) return;
    SDL_Color c = toSdl(col);
    if (c.a == 0) return;
    // The position is rounded and the size is the entry's own, so the copy is one to one and can
    // be culled and blended directly.
    copy(*e, SDL_Rect{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), e->w, e->h}, c);
}

// Caches fitText(), which measures the text many times. The reference is good until the next call,
// as a full cache is emptied at once.
const SdlPainter::FittedText& SdlPainter::fittedText(const std::string& text, const TextStyle& st,
                                                     float boxWidth, float boxHeight) {
    // Everything fitText reads: the face, size, wrapping, line spacing and the box.
    std::string& key = fitKey_;
    key.clear();
    appendNumber(key, static_cast<int>(st.face));
    appendNumber(key, st.pixelSize);
    appendNumber(key, st.wrap ? 1 : 0);
    // Floats go in as raw bytes, so any difference in value makes another key without the cost of
    // formatting. The text comes last, so whatever it contains cannot be taken for one of the
    // settings.
    key.append(reinterpret_cast<const char*>(&st.lineSpacing), sizeof st.lineSpacing);
    key.append(reinterpret_cast<const char*>(&boxWidth), sizeof boxWidth);
    key.append(reinterpret_cast<const char*>(&boxHeight), sizeof boxHeight);
    key += text;
    if (auto it = fitted_.find(key); it != fitted_.end()) return it->second;
    if (fitted_.size() >= fitCacheEntries) fitted_.clear();
    return fitted_.emplace(key, fitText(text, st, boxWidth, boxHeight)).first->second;
}

// Lists the steps of a text without drawing them, by making submit() think a batch is open.
// Returns how many steps there were before; the caller must cut the list back to that length, or
// the text would be drawn with the next batch.
std::size_t SdlPainter::listText(const std::string& text, const TextStyle& st, const SDL_FRect& box,
                                 float alpha) {
    const bool batching = batching_;
    const std::size_t listed = steps_.size();
    batching_ = true;
    drawText(text, st, box, alpha);
    batching_ = batching;
    return listed;
}

// Lists the text at both places and compares step by step. It moves whole if each pair uses the
// same picture and colour and lies exactly dx, dy apart, which rounding of the positions can
// prevent.
bool SdlPainter::textMovesWhole(const std::string& text, const TextStyle& st, const SDL_FRect& was,
                                const SDL_FRect& now, float alpha, int dx, int dy) {
    if (RenderPath::legacy) return false;
    const std::size_t first = listText(text, st, was, alpha), second = listText(text, st, now, alpha);
    bool same = second - first == steps_.size() - second;
    for (std::size_t k = 0; same && k < second - first; ++k) {
        const Step &a = steps_[first + k], &b = steps_[second + k];
        SDL_Rect moved{a.dst.x + dx, a.dst.y + dy, a.dst.w, a.dst.h};
        same = a.kind == Step::Kind::Copy && b.kind == Step::Kind::Copy && a.entry == b.entry &&
               SDL_RectEquals(&moved, &b.dst) && a.color.r == b.color.r && a.color.g == b.color.g &&
               a.color.b == b.color.b && a.color.a == b.color.a;
    }
    steps_.resize(first);
    return same;
}

SDL_Rect SdlPainter::textBounds(const std::string& text, const TextStyle& st, const SDL_FRect& box,
                                float alpha) {
    // Listed as in a batch, then taken back: the same placing as drawing it.
    const std::size_t listed = listText(text, st, box, alpha);
    SDL_Rect out{0, 0, 0, 0};
    // An empty side of a union gives the other.
    for (std::size_t i = listed; i < steps_.size(); ++i) SDL_UnionRect(&out, &steps_[i].dst, &out);
    steps_.resize(listed);
    return out;
}

void SdlPainter::drawText(const std::string& text, const TextStyle& st, const SDL_FRect& box, float alpha) {
    if (text.empty() || alpha <= 0 || st.pixelSize <= 0) return;
    const FittedText& fitted = fittedText(text, st, box.w, box.h);
    const std::vector<std::string>& lines = fitted.lines;
    float lineHeight = fonts_.lineHeight(st.face, fitted.pixelSize) * st.lineSpacing;
    float total = lineHeight * static_cast<float>(lines.size());
    // With a box 100 high and two lines of 30, the middle starts 20 down and the bottom 40. Text
    // taller than the box starts above it unless aligned to the top.
    float y = box.y;
    if (st.vAlign == VAlign::Middle) y = box.y + (box.h - total) / 2;
    if (st.vAlign == VAlign::Bottom) y = box.y + box.h - total;
    Color body = st.color, outline = st.outlineColor, shadow = st.shadowColor;
    body.a *= alpha;
    outline.a *= alpha;
    shadow.a *= alpha;
    // An outline as thick at small sizes as at large ones fills the space between stacked marks (ầ, ở):
    // about one outline pixel per 24 pixels of text, at least one, never more than asked for.
    int outlinePx = st.outlinePx > 0 ? std::min(st.outlinePx, std::max(1, (fitted.pixelSize + 12) / 24)) : 0;
    for (const std::string& l : lines) {
        TextLine tl = line(l, st.face, fitted.pixelSize, outlinePx);
        if (tl.body) {
            float x = box.x;
            if (st.hAlign == HAlign::Center) x = box.x + (box.w - tl.w) / 2;
            if (st.hAlign == HAlign::Right) x = box.x + box.w - tl.w;
            // The order is back to front: shadow, outline, letters, emoji. A positive shadow
            // offset in y points up, hence the minus.
            if (st.shadow) drawLineTexture(tl.body, x + st.shadowOffset.x, y - st.shadowOffset.y, shadow);
            if (tl.outline) drawLineTexture(tl.outline, x - tl.outlinePx, y - tl.outlinePx, outline);
            drawLineTexture(tl.body, x, y, body);
            // White leaves the emoji's own colours as they are, while the body's alpha makes them
            // fade with the text.
            drawLineTexture(tl.emoji, x, y, Color{1, 1, 1, body.a});
        }
        // Moves on for an empty line as well, which has no body but still takes up its height.
        y += lineHeight;
    }
}

}  // namespace lark
