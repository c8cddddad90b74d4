#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/time/Coroutine.h"

namespace lark {

class Collider2D;
struct PointerEvent;

// A scripted component: per-frame calls, touches, contacts and delayed steps it owns.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}

    virtual void onMouseDown() {}
    virtual void onMouseDrag() {}
    virtual void onMouseUp() {}
    virtual void onTriggerStay(Collider2D& other) { (void)other; }
    virtual void onTriggerExit(Collider2D& other) { (void)other; }

    virtual void onPointerDown(PointerEvent& e) { (void)e; }
    virtual void onPointerUp(PointerEvent& e) { (void)e; }
    virtual void onPointerClick(PointerEvent& e) { (void)e; }
    virtual void onBeginDrag(PointerEvent& e) { (void)e; }
    virtual void onDrag(PointerEvent& e) { (void)e; }
    virtual void onEndDrag(PointerEvent& e) { (void)e; }

    // Starts a delayed step owned by this behaviour; it runs at once up to its first wait.
    CoroutineHandle startCoroutine(Task task);
    void stopCoroutine(CoroutineHandle handle);
    void stopAllCoroutines();

    bool started() const { return started_; }

private:
    friend class Scene;
    friend class Engine;
    bool started_ = false;
};

}  // namespace lark
