#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlFonts.h"
#include "engine/render/SdlPainter.h"

namespace lark {

class Scene;

// Draws scenes with SDL's software renderer into a memory surface: screenshots and tests, no display needed.
class SdlOffscreen {
public:
    // width x height should be Screen's size, which the drawing lays out for.
    SdlOffscreen(int width, int height, const PictureLibrary& pictures = PictureLibrary::shared());
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }

    // True when it drew (with Renderer::When::Changed an unchanged frame is not drawn again).
    bool draw(Scene& scene, Renderer::When when = Renderer::When::Always);
    // The pixels drawn so far, for reading (drawing is flushed first).
    SDL_Surface* surface();
    Color pixel(int x, int y);
    bool savePng(const std::string& file, std::string& error);

    SdlPainter& painter() { return *painter_; }
    Renderer& renderer() { return *sceneRenderer_; }
    SdlFonts& fonts() { return fonts_; }

private:
    SdlFonts fonts_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlPainter> painter_;
    std::unique_ptr<Renderer> sceneRenderer_;
    std::string error_;
};

}  // namespace lark
