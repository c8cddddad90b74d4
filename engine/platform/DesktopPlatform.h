#pragma once
#include <SDL.h>

#include <functional>
#include <map>

#include "engine/core/Math.h"

namespace lark {

// Turns SDL events into the input feeds: the left mouse button as the primary pointer, fingers (the first
// is the primary pointer, two pinch), the wheel as zoom, Escape and the Android back key as the back key.
class DesktopPlatform {
public:
    // toPixels maps window points (mouse events) to drawable pixels; drawable gives the drawable size.
    DesktopPlatform(std::function<Vec2(float, float)> toPixels, std::function<Vec2()> drawable);

    // Handles every waiting event.
    void pump();
    void handle(const SDL_Event& e);

    bool quitRequested() const { return quit_; }
    // Called when the window goes to the background or loses focus (the game saves then).
    std::function<void()> onPause;
    // Called when the drawable size changes.
    std::function<void(int, int)> onResize;
    // The window must be drawn again (shown, uncovered, restored, resized).
    std::function<void()> onExposed;
    // A key was pressed (not a repeat), for the program's own keys such as full screen.
    std::function<void(SDL_Keycode)> onKeyDown;

private:
    int fingerIndex(SDL_FingerID id, bool create);

    std::function<Vec2(float, float)> toPixels_;
    std::function<Vec2()> drawable_;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 0;
    bool leftHeld_ = false;
    bool backHeld_ = false;
    bool quit_ = false;
};

}  // namespace lark
