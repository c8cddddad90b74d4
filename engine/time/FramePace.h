#pragma once
#include <chrono>
#include <utility>

namespace lark {

// How often the window draws a scene at rest. While nobody has touched the game for a while and the camera
// stands still, the scene is looked at again only once `restInterval` has passed since the last frame drawn:
// idle animation (hens bobbing, a pulsing building) and texts (timers tick once a second) are drawn at that
// pace, and more slowly still (`calmInterval`) once nobody has touched the game for `calmAfter`: what moves
// then is idle animation alone. Input of any kind or a camera that moved is drawn at once. Whatever is drawn
// is the scene as it stands. Off (0) unless the program turns it on. At rest the program's loop itself may
// sleep until the window looks again (`restingWait`); the steps then follow the time that passed.
class FramePace {
public:
    using Clock = std::chrono::steady_clock;
    static inline float restInterval = 0;  // seconds between drawn frames at rest; 0: every frame
    static inline float restAfter = 0.5f;  // seconds without input before the scene counts as at rest
    static inline float calmInterval = 0;  // the same after calmAfter seconds without input; 0: restInterval
    static inline float calmAfter = 3;

    // The time it goes by (tests set their own).
    static inline Clock::time_point (*now)() = &Clock::now;

    // Input of any kind (a pointer moved, pressed or released, a finger, a key, the wheel).
    static void noteActivity() { lastActivity_ = now(); }
    static void noteDrawn() { lastDrawn_ = now(); }
    // Whether a frame may wait now.
    static bool mayWait() {
        if (restInterval <= 0) return false;
        Clock::time_point at = now();
        float still = seconds(at - lastActivity_);
        float interval = calmInterval > 0 && still >= calmAfter ? calmInterval : restInterval;
        return still >= restAfter && seconds(at - lastDrawn_) < interval;
    }

    // Something that moves by the frame rather than by the time that passed (a turn of a degree a frame, a
    // delayed step waiting for the next frame) was stepped this frame: the loop keeps its full pace for it.
    static void noteFramePaced() { framePaced_ = true; }
    // Seconds the frame loop may sleep before the window would look at the scene again: 0 unless at rest.
    // Right after a frame drawn it is the rest of the interval; when nothing was drawn for longer than the
    // interval (the scene stands still), a whole one. Reading it takes the frame-paced note.
    static float restingWait() {
        bool paced = std::exchange(framePaced_, false);
        if (restInterval <= 0 || paced) return 0;
        Clock::time_point at = now();
        float still = seconds(at - lastActivity_);
        if (still < restAfter) return 0;
        float interval = calmInterval > 0 && still >= calmAfter ? calmInterval : restInterval;
        float since = seconds(at - lastDrawn_);
        return since < interval ? interval - since : interval;
    }

private:
    static float seconds(Clock::duration d) { return std::chrono::duration<float>(d).count(); }
    static inline Clock::time_point lastActivity_{}, lastDrawn_{};
    static inline bool framePaced_ = false;
};

}  // namespace lark
