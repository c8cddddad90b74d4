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

// The usable bounds of the display that shows the top strip of a window at x, y (the part it is dragged
// by), if one does.
bool displayShowing(int x, int y, int width, SDL_Rect& bounds) {
    SDL_Rect strip{x, y, std::max(1, std::min(width, 240)), 40};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b, in;
        if (SDL_GetDisplayUsableBounds(i, &b) != 0) continue;
        if (SDL_IntersectRect(&strip, &b, &in) && in.w >= 64 && in.h >= 16) {
            bounds = b;
            return true;
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height,
                                           std::string& error, const PictureLibrary& pictures) {
    WindowPlace place;
    place.width = width;
    place.height = height;
    return open(title, place, error, pictures);
}

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, const WindowPlace& asked,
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
    WindowPlace place = asked;
    place.width = std::clamp(place.width, WindowPlace::minSide, WindowPlace::maxSide);
    place.height = std::clamp(place.height, WindowPlace::minSide, WindowPlace::maxSide);
    SDL_Rect screen{0, 0, 0, 0};
    if (place.positioned && !displayShowing(place.x, place.y, place.width, screen)) place.positioned = false;
    if (!place.positioned) SDL_GetDisplayUsableBounds(0, &screen);
    if (screen.w >= WindowPlace::minSide && screen.h >= WindowPlace::minSide) {
        place.width = std::min(place.width, screen.w);
        place.height = std::min(place.height, screen.h);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (place.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    int x = place.positioned ? place.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    int y = place.positioned ? place.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    w->window_ = SDL_CreateWindow(title.c_str(), x, y, place.width, place.height, flags);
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
    w->windowed_ = place;
    w->notePlace();
    if (place.fullscreen) w->setFullscreen(true);
    return w;
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::notePlace() {
    Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    windowed_.positioned = true;
}

void SdlWindow::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    notePlace();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        SDL_Log("full screen could not be %s: %s", on ? "entered" : "left", SDL_GetError());
        return;
    }
    // Back from full screen where it was, as large as it was.
    if (!on && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) {
        SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
        if (windowed_.positioned) SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    invalidate();
}

WindowPlace SdlWindow::place() {
    notePlace();
    WindowPlace p = windowed_;
    Uint32 flags = SDL_GetWindowFlags(window_);
    p.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    p.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    return p;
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
    notePlace();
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
