#include "engine/render/SdlWindow.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/render/RenderPath.h"

namespace lark {

namespace {

// Without a render node there is no graphics processor to draw with: any OpenGL would be a software one.
bool hasGpu() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

bool softwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned glRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(glRenderer)) : nullptr;
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(name, soft)) return true;
    return false;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height,
                                           std::string& error, const PictureLibrary& pictures) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that draw nowhere; unless asked for, that is no window.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no display (SDL found only its '" + driver + "' video driver)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // The click that focuses the window is a tap like any other, not lost to the window manager.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (RenderPath::legacy || hasGpu()) {
        w->renderer_ =
            SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // OpenGL done on the processor draws no faster and costs threads and memory: SDL's own is cheaper.
        if (w->renderer_ && !RenderPath::legacy && softwareGl(w->renderer_)) {
            SDL_DestroyRenderer(w->renderer_);
            w->renderer_ = nullptr;
        }
    }
    if (!w->renderer_) {
        // Else SDL would show the software renderer's frames through an OpenGL texture, software or not.
        if (!RenderPath::legacy) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0) {
        w->rendererName_ = info.name;
        w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        w->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(w->window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        w->refreshRate_ = mode.refresh_rate;
    w->painter_ = std::make_unique<SdlPainter>(w->renderer_, w->fonts_);
    w->sceneRenderer_ = std::make_unique<Renderer>(*w->painter_, pictures);
    // The software renderer draws into the window's own pixels, which stay between frames.
    w->sceneRenderer_->setPartial(w->software_ && !RenderPath::legacy);
    return w;
}

SdlWindow::~SdlWindow() {
    sceneRenderer_.reset();
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlWindow::drawableSize(int& width, int& height) const {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
        SDL_GetWindowSize(window_, &width, &height);
}

Vec2 SdlWindow::toPixels(float x, float y) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    drawableSize(pw, ph);
    return {x * pw / std::max(1, ww), y * ph / std::max(1, wh)};
}

bool SdlWindow::draw(Scene& scene, bool always) {
    bool force = always || invalid_;
    invalid_ = false;
    // The surface the software renderer draws into; asked each frame, as a resize makes a new one.
    if (software_ && !RenderPath::legacy) painter_->setTarget(SDL_GetWindowSurface(window_));
    return sceneRenderer_->draw(scene, force ? Renderer::When::Always : Renderer::When::Changed);
}

void SdlWindow::present() {
    if (!software_ || RenderPath::legacy) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // Only the part drawn goes to the screen.
    SDL_RenderFlush(renderer_);
    const std::vector<SDL_Rect>& areas = sceneRenderer_->lastAreas();
    if (!areas.empty()) SDL_UpdateWindowSurfaceRects(window_, areas.data(), static_cast<int>(areas.size()));
}

}  // namespace lark
