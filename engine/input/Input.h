#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace lark {

// Pointer, touch, wheel and back-key state of the current frame. Back ends and the test harness feed raw
// events between frames; the input module latches them at the start of each frame.
class Input {
public:
    // Screen pixels from the top left of the window. Mouse and the first finger drive the primary pointer.
    static Vec2 pointerPosition();
    // The world point under the pointer, through the main camera.
    static Vec2 pointerWorldPosition();
    // The world point under the pointer through the main camera as it stood when the pointer went down:
    // the finger's own movement since the press, whatever the camera did since. A camera that follows
    // the finger keeps pointerWorldPosition() almost still during a drag; this one moves with the finger.
    static Vec2 pointerWorldPositionInPressView();
    static bool pointerDown();  // pressed this frame
    static bool pointerHeld();  // down now (also on the frame it was pressed)
    static bool pointerUp();    // released this frame
    // Fingers down now, in the order they touched; finger 0 is the primary pointer.
    static int touchCount();
    static Vec2 touchPosition(int i);
    static bool backKey();      // held now
    static bool backKeyDown();  // went down this frame
    static float wheelDelta();  // this frame; positive is away from the user (zoom in)
    // True while the pointer is over an interface element that takes raycasts.
    static bool isPointerOverUI();

    // Feeds, called between frames. Each press or release stays visible for at least one frame: a press and
    // release fed within one frame are seen on two frames.
    static void feedPointer(Vec2 screen, bool down);
    static void feedTouch(int finger, Vec2 screen, bool down);
    static void feedBackKey(bool held);
    static void feedWheel(float delta);

    // Frame internals for the input module.
    static void reset();
    static void latch();

private:
    struct Event {
        enum class Kind { Pointer, Touch, Back } kind;
        int finger = 0;
        Vec2 position;
        bool down = false;
    };
    struct Touch {
        int finger;
        Vec2 position;
    };
    static bool changesPointer(const Event& e);
    static void apply(const Event& e);

    static inline std::vector<Event> queue_;
    static inline std::vector<Touch> touches_;
    static inline Vec2 position_;
    static inline bool held_ = false, down_ = false, up_ = false;
    static inline bool back_ = false, backDown_ = false;
    static inline float wheelQueued_ = 0, wheel_ = 0;
    static inline int primaryFinger_ = -1;  // the finger driving the pointer, or -1
    // The view at the last press: the screen and world point pressed and the scale between them.
    static inline Vec2 pressScreen_, pressWorld_;
    static inline float pressPixelsPerUnit_ = 1;
    static void notePress();
};

}  // namespace lark
