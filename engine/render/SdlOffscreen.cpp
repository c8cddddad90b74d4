/*
 * Renders scenes into a 32-bit ARGB surface in memory and reads the result back as single colours
 * or a PNG file. The constructor builds surface, software renderer, painter and scene renderer in
 * that order, each needing the ones before, and stops at the first failure with a message in
 * error_. The reading methods go through surface(), which flushes SDL's queue so that drawing
 * already asked for is in the pixels.
 */
#include "engine/render/SdlOffscreen.h"

#include <SDL_image.h>

#include <algorithm>

namespace lark {

SdlOffscreen::SdlOffscreen(int width, int height, const PictureLibrary& pictures) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error_ = std::string("no memory for the offscreen picture: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error_ = std::string("no software renderer: ") + SDL_GetError();
        return;
    }
    painter_ = std::make_unique<SdlPainter>(renderer_, fonts_);
    painter_->setTarget(surface_);
    sceneRenderer_ = std::make_unique<Renderer>(*painter_, pictures);
}

SdlOffscreen::~SdlOffscreen() {
    // Torn down in reverse order of creation: the painter destroys textures that belong to
    // renderer_, so it has to go before the renderer does.
    sceneRenderer_.reset();
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool SdlOffscreen::draw(Scene& scene, Renderer::When when) {
    if (!ok()) return false;
    bool drew = sceneRenderer_->draw(scene, when);
    SDL_RenderFlush(renderer_);
    return drew;
}

SDL_Surface* SdlOffscreen::surface() {
    if (renderer_) SDL_RenderFlush(renderer_);
    return surface_;
}

Color SdlOffscreen::pixel(int x, int y) {
    SDL_Surface* s = surface();
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {0, 0, 0, 0};
    // The pitch counts bytes, so the row is found on a byte pointer before x steps in 32-bit
    // pixels.
    Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    return {((p >> 16) & 255) / 255.0f, ((p >> 8) & 255) / 255.0f, (p & 255) / 255.0f, 1.0f};
}

bool SdlOffscreen::savePng(const std::string& file, std::string& error) {
    SDL_Surface* s = surface();
    if (!s) {
        error = error_;
        return false;
    }
    // The frame is opaque: the saved picture should not carry the surface's unused alpha bits.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) {
        error = SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(rgb, file.c_str());
    SDL_FreeSurface(rgb);
    if (rc != 0) {
        error = "cannot write " + file + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace lark
