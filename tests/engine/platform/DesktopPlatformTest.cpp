/*
 * Feeds hand-made SDL events to a DesktopPlatform and checks what the game then sees: pointer,
 * touches, wheel and back key through Input, pauses and quitting through the platform itself. Each
 * helper fills one event and passes it to handle(); frame() latches, and the tests read Input only
 * after that. Input is static and shared by all tests, so the fixture resets it before and after
 * each one.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/DesktopPlatform.h"

namespace lark {
namespace {

// SDL events in, input feeds out, on a HiDPI window (two drawable pixels per point).
class DesktopPlatformTest : public ::testing::Test {
protected:
    DesktopPlatformTest()
        : platform_(
              [](float x, float y) {
                  // Mouse positions arrive in window points and go through this: a press at (100,
                  // 50) is reported at (200, 100).
                  return Vec2{x * 2, y * 2};
              },
              [] {
                  // SDL gives finger positions as fractions of the window, so they scale by this
                  // size instead: x 0.25 gives 640, y 0.5 gives 720.
                  return Vec2{2560, 1440};
              }) {
        Input::reset();
    }
    ~DesktopPlatformTest() override { Input::reset(); }

    void mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        platform_.handle(e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        platform_.handle(e);
    }
    // The event starts zeroed, so its repeat field stays 0 even when the same key is pressed
    // twice.
    void key(bool down, SDL_Keycode k) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        platform_.handle(e);
    }
    void frame() { Input::latch(); }

    DesktopPlatform platform_;
};

TEST_F(DesktopPlatformTest, LeftMouseIsThePrimaryPointerInDrawablePixels) {
    mouseButton(true, 100, 50, SDL_BUTTON_RIGHT);
    // SDL can make mouse events out of touches and marks them with this id; taking them as well
    // would count one finger twice.
    mouseButton(true, 100, 50, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    frame();
    EXPECT_FALSE(Input::pointerHeld()) << "right button and touch-made mouse events do not press";
    mouseButton(true, 100, 50);
    frame();
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{200, 100}));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 110;
    move.motion.y = 60;
    platform_.handle(move);
    frame();
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{220, 120}));
    mouseButton(false, 110, 60);
    frame();
    EXPECT_TRUE(Input::pointerUp());
}

TEST_F(DesktopPlatformTest, FingersTouchInOrderAndTheWheelZooms) {
    // The ids are not indices: touch 0 is the finger that came down first, whatever its number.
    finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 91, 0.75f, 0.5f);
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touchPosition(0), (Vec2{640, 720}));
    EXPECT_EQ(Input::touchPosition(1), (Vec2{1920, 720}));
    finger(SDL_FINGERUP, 77, 0.25f, 0.5f);
    finger(SDL_FINGERUP, 91, 0.75f, 0.5f);
    frame();
    // The count is read only after a second latch, so the test leaves open what it is in the frame
    // of the lift.
    frame();
    EXPECT_EQ(Input::touchCount(), 0);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Only the precise field is set and the whole-step one stays 0, so the fraction must come from
    // here. The flipped direction then turns 1.5 into -1.5.
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    platform_.handle(wheel);
    frame();
    EXPECT_FLOAT_EQ(Input::wheelDelta(), -1.5f);
}

TEST_F(DesktopPlatformTest, EscapeAndAndroidBackAreTheBackKey) {
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        key(true, k);
        key(true, k);  // auto-repeat
        frame();
        EXPECT_TRUE(Input::backKeyDown());
        // A latch with no new event ends the "went down" edge but keeps the key held.
        frame();
        EXPECT_TRUE(Input::backKey());
        EXPECT_FALSE(Input::backKeyDown());
        // Without this release the second key of the loop would start with the back key already
        // held.
        key(false, k);
        frame();
        EXPECT_FALSE(Input::backKey());
    }
    key(true, SDLK_SPACE);
    frame();
    EXPECT_FALSE(Input::backKey());
}

TEST_F(DesktopPlatformTest, QuitAndPauseReachTheApp) {
    int pauses = 0;
    platform_.onPause = [&] { ++pauses; };
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    platform_.handle(e);
    // SDL_Event is a union, so it is cleared before reuse to drop the window data of the last
    // event.
    e = {};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    platform_.handle(e);
    // Losing focus and going to the background each call onPause; the second is not swallowed
    // because the first came before it.
    EXPECT_EQ(pauses, 2);
    EXPECT_FALSE(platform_.quitRequested());
    e = {};
    e.type = SDL_QUIT;
    platform_.handle(e);
    EXPECT_TRUE(platform_.quitRequested());
}

}  // namespace
}  // namespace lark
