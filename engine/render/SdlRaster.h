#pragma once
#include <SDL.h>

#include "engine/render/PictureLibrary.h"

namespace lark {

// CPU drawing of pictures into ARGB8888 surfaces with smooth edges: shapes, the placeholder box, resampling.
class SdlRaster {
public:
    // The caller owns the returned surfaces (SDL_FreeSurface); null only when memory runs out.
    static SDL_Surface* shape(const Picture& picture, int width, int height);
    // Only the part `region` (pixels of the whole width x height shape) as a surface of the region's size.
    static SDL_Surface* shapePart(const Picture& picture, int width, int height, const SDL_Rect& region);
    static SDL_Surface* placeholder(int width, int height);
    // To width x height with premultiplied alpha, so edges keep their colour: area-averaged when shrinking;
    // when enlarging, bilinear with the edges between flat colours kept about a pixel wide, so a bitmap
    // shown larger than it was made stays sharp rather than blurred.
    static SDL_Surface* resample(SDL_Surface* source, int width, int height);
    // Fits the source inside width x height keeping its proportions, centred, transparent around.
    static SDL_Surface* fit(SDL_Surface* source, int width, int height);
};

}  // namespace lark
