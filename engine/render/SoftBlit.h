#pragma once
#include <SDL.h>

namespace lark {

// Blends one-to-one copies of ARGB8888 pictures (blend mode BLEND, with or without colour and alpha
// modulation) straight into an ARGB8888 or XRGB8888 surface, giving exactly the pixels SDL's software
// blit gives, four pixels at a time, skipping wholly transparent ones and copying wholly opaque ones.
// SDL does the two cases with different arithmetic: an unmodulated copy goes through its per-pixel alpha
// blitter (products shifted by 8), a modulated one through its generic blitter (products divided by 255);
// both are reproduced here. Whatever else (scaled or turned copies, other formats or blend modes) is left
// to SDL.
class SoftBlit {
public:
    enum class Kind { None, Plain, Modulated };
    // How SDL blends a texture with these modulations onto a target of this format; None when not covered.
    static Kind kind(Uint32 targetFormat, SDL_Color mods);
    // Like kind(), but None also when our blend does not match SDL's own on this machine: the first call
    // for a format blends random pixels both ways and compares every bit.
    static Kind checkedKind(Uint32 targetFormat, SDL_Color mods);

    // Blends the rectangle `from` of src (ARGB8888) at (x, y) of dst, both wholly inside their surfaces.
    static void blend(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, int x, int y,
                      SDL_Color mods, Kind kind);
    // Blends the whole of src with its top-left corner at (x, y), cut to clip (within dst); the part
    // outside either is not drawn.
    static void blendClipped(const SDL_Surface* src, int x, int y, SDL_Surface* dst, const SDL_Rect& clip,
                             SDL_Color mods, Kind kind);

    // Blends random pictures, alphas and modulations onto a target of this format both ways; true when
    // every bit agrees for each kind (false for a kind that is None).
    static bool matchesSdl(Uint32 targetFormat, Kind kind);

    // Eight pixels at a time where the processor has AVX2 (the default there), else four; the same pixels
    // either way. Returns what it was.
    static bool useWide(bool on);

    // Fills a rectangle (within dst) with one pixel value, as SDL's fill without blending does, but with
    // ordinary stores: SDL's streaming ones push the target out of the cache just before it is blended on.
    static void fill(SDL_Surface* dst, const SDL_Rect& rect, Uint32 pixel);
    // Blends one colour over a rectangle (within dst), as SDL's blended fill does: the colour premultiplied
    // by its alpha, plus the target times 255 - alpha, divided by 255; the top byte left 0 without alpha.
    static void blendFill(SDL_Surface* dst, const SDL_Rect& rect, SDL_Color c);
    // The pixel SDL's software renderer fills with for this colour, and whether our fill (blended or not)
    // gives SDL's own pixels on a target of this format (checked once per format).
    static Uint32 fillPixel(const SDL_Surface* dst, SDL_Color c);
    static bool fillMatchesSdl(Uint32 targetFormat, bool blended);
};

}  // namespace lark
