#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlFonts.h"
#include "engine/render/SdlPainter.h"
#include "engine/render/WindowPlace.h"

namespace lark {

class Scene;

// The desktop window: resizable, HiDPI aware, drawn with a vsynced renderer (the software one as fallback).
class SdlWindow {
public:
    // Null with a message when no window can be opened (no display).
    static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height,
                                           std::string& error,
                                           const PictureLibrary& pictures = PictureLibrary::shared());
    // At a remembered place: a position no connected display shows any more is dropped (the window is
    // centred) and a size larger than the display is brought within it.
    static std::unique_ptr<SdlWindow> open(const std::string& title, const WindowPlace& place,
                                           std::string& error,
                                           const PictureLibrary& pictures = PictureLibrary::shared());
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    const std::string& rendererName() const { return rendererName_; }
    bool vsync() const { return vsync_; }
    // The display's frames per second (60 when it does not say).
    int refreshRate() const { return refreshRate_; }

    // The size in pixels drawn to, which on HiDPI screens is larger than the window's size in points.
    void drawableSize(int& width, int& height) const;
    // Window coordinates (points, as mouse events give them) to drawable pixels.
    Vec2 toPixels(float x, float y) const;

    // Draws the scene unless it would look exactly like the frame on screen (and nothing asked for a
    // redraw); true when it drew and the frame wants presenting.
    bool draw(Scene& scene, bool always = false);
    void present();
    // The window's contents were lost (exposed, resized): the next draw happens whatever the scene.
    void invalidate() { invalid_ = true; }

    // Full screen on the display it is on (at the display's own mode), or back to the window it was.
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }
    bool fullscreen() const;
    // Where the window is now, to be remembered: its size and position as a window even while it is
    // maximised or full screen.
    WindowPlace place();

    SdlPainter& painter() { return *painter_; }
    const Renderer& sceneRenderer() const { return *sceneRenderer_; }
    SdlFonts& fonts() { return fonts_; }

private:
    SdlWindow() = default;
    // Remembers the window's size and position while it is a plain window.
    void notePlace();
    WindowPlace windowed_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string rendererName_;
    bool vsync_ = false;
    bool invalid_ = true;
    bool software_ = false;
    int refreshRate_ = 60;
    SdlFonts fonts_;
    std::unique_ptr<SdlPainter> painter_;
    std::unique_ptr<Renderer> sceneRenderer_;
};

}  // namespace lark
