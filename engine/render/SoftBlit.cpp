/*
 * Draws ARGB pictures and plain colours into 32-bit surfaces on the processor, with integer
 * arithmetic meant to give the same bytes as SDL's software renderer. checkedKind picks the
 * arithmetic for a target format and modulation after a trial against SDL, whose verdict is kept.
 * blendClipped cuts the picture to the clip and the target, then blend hands each row to plainRow
 * or modulatedRow. A row goes eight pixels at a time where AVX2 is in use, then four with SSE2,
 * then singly, so these paths must agree to the bit. The fills have a trial of their own,
 * fillMatchesSdl.
 */
#include "engine/render/SoftBlit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// The eight-pixel paths need the target attribute, which lets single functions use AVX2 in a build
// for plain x86-64, and the compiler's built-in processor check; hence the test for GCC or Clang.
#define LARK_WIDE_BLEND 1
#endif

namespace lark {

namespace {

using u32 = std::uint32_t;

// x / 255 rounded down, exact for x up to 255 * 255.
inline u32 div255(u32 x) {
    // At the top of the range 65025 + 1 + 254 = 65280, and 65280 >> 8 = 255. The sum stays below
    // 65536, which is what lets div255x8 and div255x16 do the same in unsigned 16-bit lanes.
    return (x + 1 + (x >> 8)) >> 8;
}

// SDL's per-pixel alpha blitter: no alpha keeps the target, full alpha replaces it, else each channel is
// (s * a >> 8) + (d * (255 - a) >> 8), the alpha channel taking 255 for s.
inline u32 plainPixel(u32 s, u32 d) {
    u32 a = s >> 24;
    // These two cases are more than shortcuts, as the formula below would not give the same
    // result: with a = 0 a target channel of 200 would become 200 * 255 >> 8 = 199, and with a =
    // 255 a source channel of 255 would become 254.
    if (a == 0) return d;
    if (a == 255) return s;
    u32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        u32 sc = shift == 24 ? 255 : (s >> shift) & 255, dc = (d >> shift) & 255;
        // With s = 200, a = 128 and d = 100 this is 100 + 49 = 149. Both products round down
        // separately, so an opaque target under alpha 128 ends with alpha 127 + 126 = 253;
        // rounding once over the sum would give other bytes.
        out |= (((sc * a) >> 8) + ((dc * (255 - a)) >> 8)) << shift;
    }
    return out;
}

// SDL's generic blitter: colour and alpha modulated, colour premultiplied by the alpha, then
// s + d * (255 - a) / 255 for every channel; onto a target without alpha the top byte is left 0.
inline u32 modulatedPixel(u32 s, u32 d, const u32 mod[4], u32 keep) {
    // The modulated alpha, not the picture's own, weighs both the source colour and what remains
    // of the target, so it has to be worked out first.
    u32 a = div255((s >> 24) * mod[3]);
    u32 out = (a + div255((d >> 24) * (255 - a))) << 24;
    for (int i = 0; i < 3; ++i) {
        int shift = 8 * i;
        // Two roundings in this order: 200 modulated by 128 gives 100, and times a = 128 gives 50.
        // Over a target of 100 the rest is 100 * 127 / 255 = 49, together 99. The source part is
        // at most a and the target part at most 255 - a, so no channel carries into the next.
        u32 sc = div255(div255(((s >> shift) & 255) * mod[i]) * a);
        out |= (sc + div255(((d >> shift) & 255) * (255 - a))) << shift;
    }
    return out & keep;
}

#if defined(__SSE2__)
// Lanes of 16 bits: two pixels as B G R A B G R A.
inline __m128i alphaLanes(__m128i px16) {
    // Copies lane 3 over lanes 0 to 3 and lane 7 over lanes 4 to 7, so each channel of a pixel
    // sits beside that pixel's own alpha.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// div255 in eight lanes. The shifts must be the logical ones: products above 32767 have the top
// bit set, and an arithmetic shift would treat them as negative.
inline __m128i div255x8(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Colour lanes take a, alpha lanes 255.
inline __m128i sourceFactor(__m128i a16) {
    // The set calls list the highest lane first, so the zeros here and the 255s below fall on
    // lanes 3 and 7, the alpha lanes. There the source value is a itself, and a * 255 is the same
    // product plainPixel makes with 255 for s; in modulatedHalf, dividing it by 255 gives a back
    // unchanged.
    const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alpha = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    return _mm_or_si128(_mm_and_si128(a16, colour), alpha);
}

// Blends two pixels by plainPixel's formula, without its cases for alpha 0 and 255; plainRow puts
// those right afterwards. Products reach at most 65025, so the low 16 bits that mullo keeps are
// the whole product.
inline __m128i plainHalf(__m128i s16, __m128i d16) {
    __m128i a = alphaLanes(s16);
    __m128i sf = sourceFactor(a), df = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, sf), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d16, df), 8));
}

// modulatedPixel for two pixels, with mod16 in the lane order B G R A. The alpha is spread only
// after the modulation, since the modulated one is the weight. Masking with keep is left to the
// caller.
inline __m128i modulatedHalf(__m128i s16, __m128i d16, __m128i mod16) {
    __m128i s1 = div255x8(_mm_mullo_epi16(s16, mod16));
    __m128i a = alphaLanes(s1);
    __m128i s2 = div255x8(_mm_mullo_epi16(s1, sourceFactor(a)));
    __m128i d2 = div255x8(_mm_mullo_epi16(d16, _mm_sub_epi16(_mm_set1_epi16(255), a)));
    return _mm_add_epi16(s2, d2);
}
#endif

#if defined(LARK_WIDE_BLEND)
// The same arithmetic eight pixels at a time, for processors with AVX2 (picked when the program runs).
// Unpacking and packing work within each 128-bit half, so every pixel meets its own factors.
#define LARK_AVX2 __attribute__((target("avx2")))

// The shuffles act on each 128-bit half separately, which gives four pixels their own alpha just
// as alphaLanes does for two.
LARK_AVX2 inline __m256i alphaLanes8(__m256i px16) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)),
                                  _MM_SHUFFLE(3, 3, 3, 3));
}

LARK_AVX2 inline __m256i div255x16(__m256i x) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

LARK_AVX2 inline __m256i sourceFactor8(__m256i a16) {
    const __m256i colour = _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
    const __m256i alpha = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    return _mm256_or_si256(_mm256_and_si256(a16, colour), alpha);
}

// Must stay step for step the same as plainHalf: the end of a row is done by the narrower code,
// and a difference in rounding would show as a seam.
LARK_AVX2 inline __m256i plainHalf8(__m256i s16, __m256i d16) {
    __m256i a = alphaLanes8(s16);
    __m256i sf = sourceFactor8(a), df = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s16, sf), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(d16, df), 8));
}

// The wide twin of modulatedHalf, with the same order of modulating, spreading the alpha and
// dividing; a change to one has to be made in both.
LARK_AVX2 inline __m256i modulatedHalf8(__m256i s16, __m256i d16, __m256i mod16) {
    __m256i s1 = div255x16(_mm256_mullo_epi16(s16, mod16));
    __m256i a = alphaLanes8(s1);
    __m256i s2 = div255x16(_mm256_mullo_epi16(s1, sourceFactor8(a)));
    __m256i d2 = div255x16(_mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), a)));
    return _mm256_add_epi16(s2, d2);
}

// Each returns how many pixels it did (a multiple of eight); the caller does the rest.
LARK_AVX2 int plainRow8(const u32* src, u32* dst, int n) {
    const __m256i zero = _mm256_setzero_si256(), amask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i alpha = _mm256_and_si256(s, amask);
        __m256i none = _mm256_cmpeq_epi32(alpha, zero), full = _mm256_cmpeq_epi32(alpha, amask);
        // Eight transparent pixels leave the target unread and unwritten. The mask has one bit per
        // byte, so -1 means that all 32 bytes compared equal.
        if (_mm256_movemask_epi8(none) == -1) continue;
        auto* out = reinterpret_cast<__m256i*>(dst + i);
        if (_mm256_movemask_epi8(full) == -1) {
            _mm256_storeu_si256(out, s);
            continue;
        }
        __m256i d = _mm256_loadu_si256(out);
        __m256i lo = plainHalf8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
        __m256i hi = plainHalf8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
        __m256i blended = _mm256_packus_epi16(lo, hi);
        // In a mixed group the formula is off by one at both ends of the alpha range, so pixels
        // with full alpha are taken again from s and those with none from d.
        blended = _mm256_blendv_epi8(blended, s, full);
        blended = _mm256_blendv_epi8(blended, d, none);
        _mm256_storeu_si256(out, blended);
    }
    return i;
}

LARK_AVX2 int modulatedRow8(const u32* src, u32* dst, int n, SDL_Color mods, u32 keep) {
    const __m256i zero = _mm256_setzero_si256(), amask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i keep8 = _mm256_set1_epi32(static_cast<int>(keep));
    const __m256i mod16 = _mm256_set_epi16(mods.a, mods.r, mods.g, mods.b, mods.a, mods.r, mods.g, mods.b,
                                           mods.a, mods.r, mods.g, mods.b, mods.a, mods.r, mods.g, mods.b);
    // With a modulated alpha of 0 the arithmetic gives back d exactly, as d * 255 / 255 = d, so
    // skipping a transparent group only saves work. When keep clears the top byte the group still
    // has to be written.
    const bool skipClear = keep == 0xffffffffu;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (skipClear && _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, amask), zero)) == -1)
            continue;
        auto* out = reinterpret_cast<__m256i*>(dst + i);
        __m256i d = _mm256_loadu_si256(out);
        __m256i lo = modulatedHalf8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), mod16);
        __m256i hi = modulatedHalf8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), mod16);
        _mm256_storeu_si256(out, _mm256_and_si256(_mm256_packus_epi16(lo, hi), keep8));
    }
    return i;
}

// Blends one colour over a row. s16x2 holds the colour already multiplied by its alpha, as two
// pixels of 16-bit lanes, and rest16x2 holds 255 - alpha in every lane; both are repeated for the
// upper half. Returns the pixels done, as the other wide rows do.
LARK_AVX2 int blendFillRow8(u32* p, int n, __m128i s16x2, __m128i rest16x2, u32 keep) {
    const __m256i zero = _mm256_setzero_si256(), keep8 = _mm256_set1_epi32(static_cast<int>(keep));
    const __m256i s16 = _mm256_broadcastsi128_si256(s16x2), rest16 = _mm256_broadcastsi128_si256(rest16x2);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        __m256i lo =
            _mm256_add_epi16(s16, div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(px, zero), rest16)));
        __m256i hi =
            _mm256_add_epi16(s16, div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(px, zero), rest16)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i),
                            _mm256_and_si256(_mm256_packus_epi16(lo, hi), keep8));
    }
    return i;
}

bool hasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

// Set once as the program starts and read by plainRow, modulatedRow and blendFill for each row;
// useWide can change it later. It must not be true on a processor without AVX2, where the wide
// rows would stop the program with an illegal instruction.
bool wideBlend = hasAvx2();
#endif

// Each loop carries on from where the one before stopped: with AVX2 a row of 23 pixels is done as
// 16, then 4, then 3 single ones. Loads and stores are the unaligned kind, so a row may begin at
// any pixel.
void plainRow(const u32* src, u32* dst, int n) {
    int i = 0;
#if defined(LARK_WIDE_BLEND)
    if (wideBlend) i = plainRow8(src, dst, n);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), amask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i alpha = _mm_and_si128(s, amask);
        __m128i none = _mm_cmpeq_epi32(alpha, zero), full = _mm_cmpeq_epi32(alpha, amask);
        int noneBits = _mm_movemask_epi8(none), fullBits = _mm_movemask_epi8(full);
        if (noneBits == 0xffff) continue;
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        if (fullBits == 0xffff) {
            _mm_storeu_si128(out, s);
            continue;
        }
        __m128i d = _mm_loadu_si128(out);
        __m128i lo = plainHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = plainHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        __m128i blended = _mm_packus_epi16(lo, hi);
        // Full alpha gives the source as it is, no alpha the target as it is.
        blended = _mm_or_si128(_mm_and_si128(full, s), _mm_andnot_si128(full, blended));
        // The target is put back last, from the copy read before blending, so pixels without alpha
        // keep their exact bytes.
        blended = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, blended));
        _mm_storeu_si128(out, blended);
    }
#endif
    for (; i < n; ++i) dst[i] = plainPixel(src[i], dst[i]);
}

void modulatedRow(const u32* src, u32* dst, int n, SDL_Color mods, u32 keep) {
    // Blue first, matching the byte order of an ARGB8888 pixel from its lowest bits up, so that
    // mod[i] belongs to the channel at shift 8 * i.
    const u32 mod[4] = {mods.b, mods.g, mods.r, mods.a};
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), amask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i keep4 = _mm_set1_epi32(static_cast<int>(keep));
    const __m128i mod16 = _mm_set_epi16(mods.a, mods.r, mods.g, mods.b, mods.a, mods.r, mods.g, mods.b);
    // Onto a target with alpha a wholly transparent source leaves the pixel as it is; without, the top
    // byte is still cleared.
    const bool skipClear = keep == 0xffffffffu;
#if defined(LARK_WIDE_BLEND)
    if (wideBlend) i = modulatedRow8(src, dst, n, mods, keep);
#endif
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (skipClear && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, amask), zero)) == 0xffff)
            continue;
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        __m128i d = _mm_loadu_si128(out);
        __m128i lo = modulatedHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), mod16);
        __m128i hi = modulatedHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), mod16);
        _mm_storeu_si128(out, _mm_and_si128(_mm_packus_epi16(lo, hi), keep4));
    }
#endif
    for (; i < n; ++i) dst[i] = modulatedPixel(src[i], dst[i], mod, keep);
}

// Looks at the colour alone; kind tests the alpha separately because SDL treats the two
// differently on targets without alpha.
bool white(SDL_Color mods) {
    return mods.r == 255 && mods.g == 255 && mods.b == 255;
}

// False when the overlap is empty, which includes rectangles that only touch, and out is then left
// as it was. The corners are worked out before out is written, so out may be the same object as a
// or b; blendClipped relies on this.
bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x0 >= x1 || y0 >= y1) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Test pixels for the comparisons with SDL. The same generator state gives the same surface, so a
// trial can be repeated. Null when the surface cannot be made; otherwise the caller frees it.
SDL_Surface* randomSurface(std::mt19937& rng, int w, int h, Uint32 format) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<u32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            // One number is drawn per pixel, whatever the case below. In row 0 pixels 0 to 4
            // become transparent, 5 to 9 opaque and 10 to 19 stay random; each row further down
            // starts one run later in that pattern.
            u32 p = rng();
            // Runs of wholly transparent and wholly opaque pixels as well as see-through ones.
            switch ((x / 5 + y) % 4) {
                case 0:
                    p &= 0x00ffffffu;
                    break;
                case 1:
                    p |= 0xff000000u;
                    break;
                default:
                    break;
            }
            row[x] = p;
        }
    }
    return s;
}

}  // namespace

// Names the arithmetic SDL would use, without testing it. None covers other formats too, and blend
// draws nothing for it, so a caller has to look at the result before relying on a blend.
SoftBlit::Kind SoftBlit::kind(Uint32 targetFormat, SDL_Color mods) {
    bool plain = white(mods) && mods.a == 255;
    if (targetFormat == SDL_PIXELFORMAT_ARGB8888) return plain ? Kind::Plain : Kind::Modulated;
    if (targetFormat == SDL_PIXELFORMAT_XRGB8888) {
        if (plain) return Kind::Plain;
        // Alpha alone modulated onto a target without alpha takes yet another of SDL's blitters.
        return white(mods) ? Kind::None : Kind::Modulated;
    }
    return Kind::None;
}

// The first call for a pair of format and kind runs the whole trial in matchesSdl, with surfaces
// and a renderer of its own; later calls only read the verdict. A trial that fails for want of
// memory also counts as no match and is not repeated.
SoftBlit::Kind SoftBlit::checkedKind(Uint32 targetFormat, SDL_Color mods) {
    Kind k = kind(targetFormat, mods);
    if (k == Kind::None) return k;
    // Per target format (ARGB, XRGB) and kind: 0 unknown, 1 matches SDL, 2 does not.
    static int verdict[2][2] = {};
    int& v = verdict[targetFormat == SDL_PIXELFORMAT_ARGB8888 ? 0 : 1][k == Kind::Plain ? 0 : 1];
    if (v == 0) v = matchesSdl(targetFormat, k) ? 1 : 2;
    return v == 1 ? k : Kind::None;
}

// Does no clipping: from must lie within src, and its whole size must fit in dst at x, y, or
// memory outside the surfaces is touched. Both surfaces need four bytes per pixel, and src must
// hold its alpha in the top byte.
void SoftBlit::blend(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, int x, int y,
                     SDL_Color mods, Kind kind) {
    if (kind == Kind::None || from.w <= 0 || from.h <= 0) return;
    u32 keep = dst->format->Amask ? 0xffffffffu : 0x00ffffffu;
    const auto* s = static_cast<const Uint8*>(src->pixels) + from.y * src->pitch + from.x * 4;
    auto* d = static_cast<Uint8*>(dst->pixels) + y * dst->pitch + x * 4;
    // Steps by each surface's own pitch in bytes, since rows may be padded and the two surfaces
    // seldom share a width.
    for (int row = 0; row < from.h; ++row, s += src->pitch, d += dst->pitch) {
        const auto* sr = reinterpret_cast<const u32*>(s);
        auto* dr = reinterpret_cast<u32*>(d);
        if (kind == Kind::Plain)
            plainRow(sr, dr, from.w);
        else
            modulatedRow(sr, dr, from.w, mods, keep);
    }
}

void SoftBlit::blendClipped(const SDL_Surface* src, int x, int y, SDL_Surface* dst, const SDL_Rect& clip,
                            SDL_Color mods, Kind kind) {
    SDL_Rect area;
    if (!intersect(SDL_Rect{x, y, src->w, src->h}, clip, area) ||
        !intersect(area, SDL_Rect{0, 0, dst->w, dst->h}, area))
        return;
    // The offset into the picture is what was cut off at the left and top: a picture 37 wide at x
    // = -3 on a target 43 wide gives an area from 0, 34 wide, read from picture column 3.
    blend(src, SDL_Rect{area.x - x, area.y - y, area.w, area.h}, dst, area.x, area.y, mods, kind);
}

// Writes the pixel as it is, alpha included, so it has to be in the target's format already, as
// fillPixel makes it. The rectangle must lie within the target; an empty one writes nothing.
void SoftBlit::fill(SDL_Surface* dst, const SDL_Rect& rect, Uint32 pixel) {
    const int w = rect.w, h = rect.h, pitch = dst->pitch;
    auto* d = static_cast<Uint8*>(dst->pixels) + rect.y * pitch + rect.x * 4;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
#endif
    for (int row = 0; row < h; ++row, d += pitch) {
        u32* p = reinterpret_cast<u32*>(d);
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= w; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), four);
#endif
        for (; i < w; ++i) p[i] = pixel;
    }
}

// The rectangle must lie within the target. The colour is multiplied by its alpha once, before the
// rows: red 200 at alpha 128 becomes 100, and over a target of 100 each pixel gets 100 + 100 * 127
// / 255 = 149. This rounds like modulatedPixel, not like plainPixel. At alpha 0 the colours stay
// as they are, though keep still clears the top byte of a target without alpha.
void SoftBlit::blendFill(SDL_Surface* dst, const SDL_Rect& rect, SDL_Color c) {
    const int w = rect.w, h = rect.h, pitch = dst->pitch;
    const u32 keep = dst->format->Amask ? 0xffffffffu : 0x00ffffffu, a = c.a, rest = 255 - a;
    const u32 source[4] = {div255(c.b * a), div255(c.g * a), div255(c.r * a), a};
    auto* d = static_cast<Uint8*>(dst->pixels) + rect.y * pitch + rect.x * 4;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), keep4 = _mm_set1_epi32(static_cast<int>(keep));
    const __m128i s16 = _mm_set_epi16(static_cast<short>(source[3]), static_cast<short>(source[2]),
                                      static_cast<short>(source[1]), static_cast<short>(source[0]),
                                      static_cast<short>(source[3]), static_cast<short>(source[2]),
                                      static_cast<short>(source[1]), static_cast<short>(source[0]));
    const __m128i rest16 = _mm_set1_epi16(static_cast<short>(rest));
#endif
    for (int row = 0; row < h; ++row, d += pitch) {
        u32* p = reinterpret_cast<u32*>(d);
        int i = 0;
#if defined(LARK_WIDE_BLEND)
        if (wideBlend) i = blendFillRow8(p, w, s16, rest16, keep);
#endif
#if defined(__SSE2__)
        for (; i + 4 <= w; i += 4) {
            __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            __m128i lo = _mm_add_epi16(s16, div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), rest16)));
            __m128i hi = _mm_add_epi16(s16, div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), rest16)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i),
                             _mm_and_si128(_mm_packus_epi16(lo, hi), keep4));
        }
#endif
        for (; i < w; ++i) {
            u32 out = 0;
            for (int ch = 0; ch < 4; ++ch)
                out |= (source[ch] + div255(((p[i] >> (8 * ch)) & 255) * rest)) << (8 * ch);
            p[i] = out & keep;
        }
    }
}

// Returns the former setting so that a caller can put it back. Asking for the wide rows has no
// effect on a processor without AVX2.
bool SoftBlit::useWide(bool on) {
#if defined(LARK_WIDE_BLEND)
    bool was = wideBlend;
    wideBlend = on && hasAvx2();
    return was;
#else
    (void)on;
    return false;
#endif
}

// SDL_MapRGBA ignores the alpha for a format that has none, so the same colour gives different
// pixels on ARGB and XRGB targets.
Uint32 SoftBlit::fillPixel(const SDL_Surface* dst, SDL_Color c) {
    return SDL_MapRGBA(dst->format, c.r, c.g, c.b, c.a);
}

// Tries fill or blendFill against SDL's software renderer on a small surface, once per format and
// blend mode, and remembers the answer. Failing to make a surface or the renderer is remembered as
// no match.
bool SoftBlit::fillMatchesSdl(Uint32 targetFormat, bool blended) {
    static int verdict[2][2] = {};
    if (targetFormat != SDL_PIXELFORMAT_ARGB8888 && targetFormat != SDL_PIXELFORMAT_XRGB8888) return false;
    int& v = verdict[targetFormat == SDL_PIXELFORMAT_ARGB8888 ? 0 : 1][blended ? 1 : 0];
    if (v != 0) return v == 1;
    std::mt19937 rng(targetFormat + blended);
    SDL_Surface* theirs = randomSurface(rng, 23, 7, targetFormat);
    SDL_Surface* ours =
        theirs ? SDL_CreateRGBSurfaceWithFormat(0, theirs->w, theirs->h, 32, targetFormat) : nullptr;
    SDL_Renderer* renderer = theirs ? SDL_CreateSoftwareRenderer(theirs) : nullptr;
    bool same = renderer && ours;
    if (same) {
        // Both sides start from the same random pixels. One copy of the whole block works because
        // equal width and format give both surfaces the same pitch.
        SDL_memcpy(ours->pixels, theirs->pixels, static_cast<std::size_t>(theirs->pitch) * theirs->h);
        SDL_SetRenderDrawBlendMode(renderer, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        for (int i = 0; i < 6; ++i) {
            SDL_Color c{static_cast<Uint8>(rng()), static_cast<Uint8>(rng()), static_cast<Uint8>(rng()),
                        static_cast<Uint8>(i % 2 ? 255 : rng())};
            if (i == 4) c.a = 0;
            // The last rectangle reaches furthest: x = 10 with width 13 ends at 23, and y = 2 with
            // height 4 ends at 6. It has to stay inside, as fill and blendFill do not clip.
            SDL_Rect r{i * 2, i % 3, 8 + i, 4};  // within the 23 x 7 target
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            bool clear = !blended && i == 5;
            if (clear)
                SDL_RenderClear(renderer);
            else
                SDL_RenderFillRect(renderer, &r);
            // SDL may queue drawing commands; the flush makes it write into the pixels of theirs
            // now.
            SDL_RenderFlush(renderer);
            if (blended)
                blendFill(ours, r, c);
            else
                fill(ours, clear ? SDL_Rect{0, 0, ours->w, ours->h} : r, fillPixel(ours, c));
        }
        // Compares only the pixels of each row, so padding at the end of a row cannot spoil the
        // result.
        for (int y = 0; y < ours->h && same; ++y)
            same = std::memcmp(static_cast<Uint8*>(ours->pixels) + y * ours->pitch,
                               static_cast<Uint8*>(theirs->pixels) + y * theirs->pitch, ours->w * 4) == 0;
    }
    // The renderer draws into theirs, so it goes before that surface. SDL_FreeSurface accepts
    // null, which covers the cases where something could not be made.
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
    v = same ? 1 : 2;
    return same;
}

// Draws the same random picture through SDL and through blendClipped and compares every byte of
// the pixels after each draw, stopping at the first difference. It keeps no verdict itself;
// checkedKind does. False as well when a surface, renderer or texture cannot be made.
bool SoftBlit::matchesSdl(Uint32 targetFormat, Kind k) {
    if (k == Kind::None) return false;
    std::mt19937 rng(targetFormat ^ static_cast<u32>(k));
    const int w = 37, h = 9;
    SDL_Surface* picture = randomSurface(rng, w, h, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* theirs = randomSurface(rng, w + 6, h + 4, targetFormat);
    SDL_Surface* ours =
        theirs ? SDL_CreateRGBSurfaceWithFormat(0, theirs->w, theirs->h, 32, targetFormat) : nullptr;
    SDL_Renderer* renderer = theirs ? SDL_CreateSoftwareRenderer(theirs) : nullptr;
    SDL_Texture* texture = renderer && picture ? SDL_CreateTextureFromSurface(renderer, picture) : nullptr;
    bool same = texture && ours;
    if (same) {
        SDL_memcpy(ours->pixels, theirs->pixels, static_cast<std::size_t>(theirs->pitch) * theirs->h);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Several modulations of the kind, drawn over each other at shifted places, partly outside.
        for (int i = 0; i < 6 && same; ++i) {
            SDL_Color mods{255, 255, 255, 255};
            if (k == Kind::Modulated) {
                mods = {static_cast<Uint8>(rng()), static_cast<Uint8>(rng()), static_cast<Uint8>(rng()),
                        static_cast<Uint8>(i % 2 ? 255 : rng())};
                if (i == 2) mods.r = mods.g = mods.b = 0;
                // Chance may give a modulation that belongs to another kind, such as white with
                // some alpha on an XRGB target. A red of 254 is no longer white, which makes it
                // Modulated for both formats.
                if (kind(targetFormat, mods) != k) mods.r = 254;
            }
            // x runs from -3 to 8 and y from -2 to 5 on a target 43 x 13, so the picture can hang
            // over each side. Cut widths such as 34 or 35 also leave odd pixels for the
            // single-pixel loop.
            SDL_Rect at{static_cast<int>(rng() % 12) - 3, static_cast<int>(rng() % 8) - 2, w, h};
            SDL_SetTextureColorMod(texture, mods.r, mods.g, mods.b);
            SDL_SetTextureAlphaMod(texture, mods.a);
            SDL_RenderCopy(renderer, texture, nullptr, &at);
            SDL_RenderFlush(renderer);
            blendClipped(picture, at.x, at.y, ours, SDL_Rect{0, 0, ours->w, ours->h}, mods, k);
            for (int y = 0; y < ours->h && same; ++y)
                same = std::memcmp(static_cast<Uint8*>(ours->pixels) + y * ours->pitch,
                                   static_cast<Uint8*>(theirs->pixels) + y * theirs->pitch, ours->w * 4) == 0;
        }
    }
    // The texture goes first because destroying a renderer also frees its textures, and the
    // renderer goes before the surface it draws into.
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
    SDL_FreeSurface(picture);
    return same;
}

}  // namespace lark
