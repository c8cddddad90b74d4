/*
 * Queues raw pointer, touch and back-key events as they are fed and replays them into per-frame
 * state when latch() runs. Replay stops before an event that would be a second pointer or back-key
 * transition in the same frame, and the rest wait for later frames. Mouse and touch share one
 * pointer: a finger that takes it keeps it until lifted, and mouse events are dropped meanwhile.
 * The state is static, so the whole program shares it and reset() is what returns it to its
 * starting values.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/render/ViewMapping.h"
#include "engine/time/FramePace.h"
#include "engine/ui/UiRaycaster.h"

namespace lark {

Vec2 Input::pointerPosition() {
    return position_;
}
Vec2 Input::pointerWorldPosition() {
    return ViewMapping::screenToWorld(position_);
}
Vec2 Input::pointerWorldPositionInPressView() {
    Vec2 moved = position_ - pressScreen_;
    // Screen y grows downward and world y upward, hence the minus: at 50 pixels per unit, a drag
    // of (100, 50) from world (0, 0) gives (2, -1).
    return {pressWorld_.x + moved.x / pressPixelsPerUnit_, pressWorld_.y - moved.y / pressPixelsPerUnit_};
}
void Input::notePress() {
    pressScreen_ = position_;
    pressWorld_ = ViewMapping::screenToWorld(position_);
    pressPixelsPerUnit_ = ViewMapping::pixelsPerUnit();
}
bool Input::pointerDown() {
    return down_;
}
bool Input::pointerHeld() {
    return held_;
}
bool Input::pointerUp() {
    return up_;
}
int Input::touchCount() {
    return static_cast<int>(touches_.size());
}
Vec2 Input::touchPosition(int i) {
    // An index without a finger falls back to the pointer, so finger 0 has a position with a mouse
    // too.
    if (i < 0 || i >= touchCount()) return position_;
    return touches_[i].position;
}
bool Input::backKey() {
    return back_;
}
bool Input::backKeyDown() {
    return backDown_;
}
float Input::wheelDelta() {
    return wheel_;
}
bool Input::isPointerOverUI() {
    return UiRaycaster::raycast(position_) != nullptr;
}

void Input::feedPointer(Vec2 screen, bool down) {
    queue_.push_back({Event::Kind::Pointer, 0, screen, down});
    FramePace::noteActivity();
}
void Input::feedTouch(int finger, Vec2 screen, bool down) {
    queue_.push_back({Event::Kind::Touch, finger, screen, down});
    FramePace::noteActivity();
}
void Input::feedBackKey(bool held) {
    queue_.push_back({Event::Kind::Back, 0, {}, held});
    FramePace::noteActivity();
}
void Input::feedWheel(float delta) {
    // Wheel steps add up instead of queueing: two feeds of 1 before a latch read as 2 in one
    // frame.
    wheelQueued_ += delta;
    FramePace::noteActivity();
}

void Input::reset() {
    queue_.clear();
    touches_.clear();
    position_ = {};
    held_ = down_ = up_ = false;
    back_ = backDown_ = false;
    wheelQueued_ = wheel_ = 0;
    primaryFinger_ = -1;
    pressScreen_ = pressWorld_ = {};
    pressPixelsPerUnit_ = 1;
}

// Tells latch() whether apply() would press or release the pointer, so its conditions must stay in
// step with those in apply(). Plain moves answer false, as do further fingers while one drives the
// pointer.
bool Input::changesPointer(const Event& e) {
    switch (e.kind) {
        case Event::Kind::Pointer:
            return primaryFinger_ < 0 && e.down != held_;
        case Event::Kind::Touch:
            if (e.finger == primaryFinger_) return !e.down;
            return e.down && primaryFinger_ < 0 && !held_;
        case Event::Kind::Back:
            return false;
    }
    return false;
}

void Input::apply(const Event& e) {
    switch (e.kind) {
        case Event::Kind::Pointer:
            if (primaryFinger_ >= 0) return;  // a finger drives the pointer
            position_ = e.position;
            if (e.down != held_) {
                held_ = e.down;
                (e.down ? down_ : up_) = true;
                if (e.down) notePress();
            }
            return;
        case Event::Kind::Touch: {
            auto it = std::find_if(touches_.begin(), touches_.end(),
                                   [&](const Touch& t) { return t.finger == e.finger; });
            if (e.down) {
                // A finger already listed only moves, which keeps the list in the order of
                // touching.
                if (it == touches_.end())
                    touches_.push_back({e.finger, e.position});
                else
                    it->position = e.position;
            } else if (it != touches_.end()) {
                touches_.erase(it);
            }
            if (e.finger == primaryFinger_) {
                position_ = e.position;
                if (!e.down) {
                    held_ = false;
                    up_ = true;
                    primaryFinger_ = -1;
                }
            } else if (e.down && primaryFinger_ < 0 && !held_) {
                // A finger takes the pointer only while neither another finger nor the mouse holds
                // it; otherwise it is just tracked in touches_.
                primaryFinger_ = e.finger;
                position_ = e.position;
                held_ = down_ = true;
                notePress();
            }
            return;
        }
        case Event::Kind::Back:
            // A repeated held event while the key is already down is not a new press.
            if (e.down && !back_) backDown_ = true;
            back_ = e.down;
            return;
    }
}

void Input::latch() {
    // These flags last one frame; held_, back_ and position_ carry over until an event changes
    // them.
    down_ = up_ = backDown_ = false;
    wheel_ = wheelQueued_;
    wheelQueued_ = 0;
    bool pointerChanged = false, backChanged = false;
    size_t used = 0;
    for (; used < queue_.size(); ++used) {
        const Event& e = queue_[used];
        // a second press or release waits for the next frame, so every transition is seen once
        bool pointer = changesPointer(e);
        // Both tests compare the event with the state before it, so they have to come ahead of
        // apply().
        bool back = e.kind == Event::Kind::Back && e.down != back_;
        // With a mouse press, move, release and press queued together, this frame takes the press
        // and the move, the next the release, and the one after that the second press.
        if ((pointer && pointerChanged) || (back && backChanged)) break;
        apply(e);
        pointerChanged |= pointer;
        backChanged |= back;
    }
    // Events not applied stay at the front, in order, for the next latch.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(used));
}

}  // namespace lark
