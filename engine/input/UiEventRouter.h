#pragma once
#include "engine/core/Math.h"
#include "engine/ui/PointerEvent.h"

namespace lark {

class Behaviour;

// Turns the primary pointer into interface events: down, up, click, and begin drag / drag / end drag after
// the drag threshold, each sent up the parents of the raycast target to the first object that handles it.
class UiEventRouter {
public:
    static constexpr float dragThreshold = 10;  // reference pixels

    void process();
    void reset();
    bool pressActive() const { return pressing_; }
    const PointerEvent& event() const { return event_; }
    // The object taking the press, or null when the press began outside the interface.
    GameObject* pressedObject() const { return event_.pointerPress.get(); }

    enum class Kind { Down, Up, Click, BeginDrag, Drag, EndDrag };
    // Whether b's class overrides the handler of that kind (worked out when it was added).
    static bool handles(Behaviour& b, Kind kind);
    // The first object from obj up its parents with an active behaviour handling kind.
    static GameObject* handlerFor(GameObject* obj, Kind kind);
    // Calls the handler of kind on every active behaviour of obj that has one.
    static void send(GameObject* obj, Kind kind, PointerEvent& e);

private:
    void press(Vec2 pos);
    void move(Vec2 pos);
    void release(Vec2 pos);

    PointerEvent event_;
    bool pressing_ = false;
};

}  // namespace lark
