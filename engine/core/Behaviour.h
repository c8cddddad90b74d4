#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/time/Coroutine.h"

namespace lark {

class Collider2D;
struct PointerEvent;

// A scripted component: per-frame calls, touches, contacts and delayed steps it owns.
class Behaviour : public Component {
public:
    Behaviour* asBehaviour() override { return this; }
    ~Behaviour() override;

    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}

    virtual void onMouseDown() {}
    virtual void onMouseDrag() {}
    virtual void onMouseUp() {}
    virtual void onTriggerStay(Collider2D&) {}
    virtual void onTriggerExit(Collider2D&) {}

    virtual void onPointerDown(PointerEvent&) {}
    virtual void onPointerUp(PointerEvent&) {}
    virtual void onPointerClick(PointerEvent&) {}
    virtual void onBeginDrag(PointerEvent&) {}
    virtual void onDrag(PointerEvent&) {}
    virtual void onEndDrag(PointerEvent&) {}

    // Starts a delayed step owned by this behaviour; it runs at once up to its first wait.
    CoroutineHandle startCoroutine(Task task);
    void stopCoroutine(CoroutineHandle handle);
    void stopAllCoroutines();

    bool started() const { return started_; }

    // Which interface handlers the behaviour's class overrides; events are routed only to those.
    enum PointerHandler : unsigned {
        HandlesDown = 1,
        HandlesUp = 2,
        HandlesClick = 4,
        HandlesBeginDrag = 8,
        HandlesDrag = 16,
        HandlesEndDrag = 32
    };
    bool handlesPointer(PointerHandler h) const { return (pointerHandlers_ & h) != 0; }
    // Worked out from the class at compile time: a handler not overridden keeps Behaviour's own type.
    template <class T>
    static constexpr unsigned pointerHandlersOf() {
        using Base = void (Behaviour::*)(PointerEvent&);
        unsigned m = 0;
        if (!std::is_same_v<decltype(&T::onPointerDown), Base>) m |= HandlesDown;
        if (!std::is_same_v<decltype(&T::onPointerUp), Base>) m |= HandlesUp;
        if (!std::is_same_v<decltype(&T::onPointerClick), Base>) m |= HandlesClick;
        if (!std::is_same_v<decltype(&T::onBeginDrag), Base>) m |= HandlesBeginDrag;
        if (!std::is_same_v<decltype(&T::onDrag), Base>) m |= HandlesDrag;
        if (!std::is_same_v<decltype(&T::onEndDrag), Base>) m |= HandlesEndDrag;
        return m;
    }

    // Which per-frame calls the class overrides; the frame calls only those. A class whose override cannot
    // be seen from here (not public) counts as overriding.
    enum FrameHandler : unsigned { HandlesFixedUpdate = 1, HandlesUpdate = 2, HandlesLateUpdate = 4 };
    bool handlesFrame(FrameHandler h) const { return (frameHandlers_ & h) != 0; }
    template <class T>
    static constexpr unsigned frameHandlersOf() {
        using Base = void (Behaviour::*)();
        unsigned m = 0;
        if constexpr (requires { &T::fixedUpdate; }) {
            if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), Base>) m |= HandlesFixedUpdate;
        } else {
            m |= HandlesFixedUpdate;
        }
        if constexpr (requires { &T::update; }) {
            if constexpr (!std::is_same_v<decltype(&T::update), Base>) m |= HandlesUpdate;
        } else {
            m |= HandlesUpdate;
        }
        if constexpr (requires { &T::lateUpdate; }) {
            if constexpr (!std::is_same_v<decltype(&T::lateUpdate), Base>) m |= HandlesLateUpdate;
        } else {
            m |= HandlesLateUpdate;
        }
        return m;
    }

private:
    friend class Scene;
    friend class Engine;
    friend class GameObject;
    bool started_ = false;
    unsigned pointerHandlers_ = 0;
    unsigned frameHandlers_ = HandlesFixedUpdate | HandlesUpdate | HandlesLateUpdate;
};

}  // namespace lark
