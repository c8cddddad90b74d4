/*
 * Translates SDL events into pointer, touch, wheel and back key input and into the callbacks the
 * program has set. pump() drains the queue through handle(), which can also be given single
 * events. Mouse and finger events each skip the copies SDL synthesizes from the other, so one
 * press is not fed twice. The held state of the left button and back key, and the table of
 * fingers, carry over from one event to the next.
 */
#include "engine/platform/DesktopPlatform.h"

#include "engine/input/Input.h"

namespace lark {

DesktopPlatform::DesktopPlatform(std::function<Vec2(float, float)> toPixels, std::function<Vec2()> drawable)
    : toPixels_(std::move(toPixels)), drawable_(std::move(drawable)) {
    // The Android back button arrives as a key instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

void DesktopPlatform::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

// Maps SDL's finger ids to small indexes in order of touch. Only a press may create an entry; for
// an unknown finger without create the result is -1.
int DesktopPlatform::fingerIndex(SDL_FingerID id, bool create) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    return fingers_[id] = nextFinger_++;
}

void DesktopPlatform::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches already drive the pointer through their fingers.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            leftHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
            Input::feedPointer(toPixels_(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                               leftHeld_);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // Motion events pass on the remembered button state, so a drag stays a held pointer.
            Input::feedPointer(toPixels_(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                               leftHeld_);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            float notches = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches != 0) Input::feedWheel(notches);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            int finger = fingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            // A motion or release whose press was not recorded is dropped.
            if (finger < 0) break;
            Vec2 size = drawable_();
            // SDL gives finger positions as fractions of the window: x 0.5 on a drawable 1280
            // pixels wide becomes 640.
            Vec2 at{e.tfinger.x * size.x, e.tfinger.y * size.y};
            Input::feedTouch(finger, at, e.type != SDL_FINGERUP);
            if (e.type == SDL_FINGERUP) {
                fingers_.erase(e.tfinger.fingerId);
                // Numbering restarts only when the last finger lifts. If finger 0 lifts while 1
                // stays down, the next touch gets 2, so an index still in use is not handed out
                // again.
                if (fingers_.empty()) nextFinger_ = 0;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Keycode k = e.key.keysym.sym;
            // This runs before the back key filter, so Escape reaches both onKeyDown and the back
            // key feed.
            if (e.type == SDL_KEYDOWN && !e.key.repeat && onKeyDown) onKeyDown(k);
            if (k != SDLK_ESCAPE && k != SDLK_AC_BACK) break;
            bool down = e.type == SDL_KEYDOWN;
            // Escape and the Android key share backHeld_, so a release without a recorded press is
            // dropped here too.
            if (down == backHeld_) break;  // key repeat
            backHeld_ = down;
            Input::feedBackKey(down);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                Vec2 size = drawable_();
                // SDL can report one resize as both SIZE_CHANGED and RESIZED, so onResize may run
                // twice with the same size.
                if (onResize) onResize(static_cast<int>(size.x), static_cast<int>(size.y));
                if (onExposed) onExposed();
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                       e.window.event == SDL_WINDOWEVENT_RESTORED) {
                if (onExposed) onExposed();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                       e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                if (onPause) onPause();
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_TERMINATING:
            if (onPause) onPause();
            break;
        default:
            break;
    }
}

}  // namespace lark
