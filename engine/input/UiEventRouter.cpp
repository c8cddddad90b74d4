#include "engine/input/UiEventRouter.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRaycaster.h"

namespace lark {

namespace {
using Method = void (Behaviour::*)(PointerEvent&);

Method methodOf(UiEventRouter::Kind kind) {
    switch (kind) {
        case UiEventRouter::Kind::Down:
            return &Behaviour::onPointerDown;
        case UiEventRouter::Kind::Up:
            return &Behaviour::onPointerUp;
        case UiEventRouter::Kind::Click:
            return &Behaviour::onPointerClick;
        case UiEventRouter::Kind::BeginDrag:
            return &Behaviour::onBeginDrag;
        case UiEventRouter::Kind::Drag:
            return &Behaviour::onDrag;
        case UiEventRouter::Kind::EndDrag:
            return &Behaviour::onEndDrag;
    }
    return &Behaviour::onPointerDown;
}

#if defined(__GNUC__) || defined(__clang__)
// Itanium C++ ABI (GCC and Clang on Linux, Android, macOS): a pointer to a virtual member holds the slot's
// offset in the vtable, so reading that slot from the object's vtable and from a plain Behaviour's tells
// whether the object's class overrides the handler. The ARM variant keeps the virtual flag in `adj`.
bool overrides(Behaviour& b, Method m) {
    struct Rep {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    };
    static_assert(sizeof(Method) == sizeof(Rep));
    Rep rep;
    std::memcpy(&rep, &m, sizeof rep);
#if defined(__arm__) || defined(__aarch64__)
    bool isVirtual = rep.adj & 1;
    std::uintptr_t offset = rep.ptr;
    std::ptrdiff_t adj = rep.adj >> 1;
#else
    bool isVirtual = rep.ptr & 1;
    std::uintptr_t offset = rep.ptr - 1;
    std::ptrdiff_t adj = rep.adj;
#endif
    if (!isVirtual) return false;
    auto slot = [&](const Behaviour& obj) {
        const char* self = reinterpret_cast<const char*>(&obj) + adj;
        void* const* vtable = *reinterpret_cast<void* const* const*>(self);
        return vtable[offset / sizeof(void*)];
    };
    static Behaviour plain;
    return slot(b) != slot(plain);
}
#else
// Without the Itanium ABI every behaviour counts as handling every interface event.
bool overrides(Behaviour&, Method) {
    return true;
}
#endif
}  // namespace

bool UiEventRouter::handles(Behaviour& b, Kind kind) {
    return overrides(b, methodOf(kind));
}

GameObject* UiEventRouter::handlerFor(GameObject* obj, Kind kind) {
    for (GameObject* g = obj; g; g = g->parent()) {
        if (!g->activeInHierarchy()) continue;
        for (Behaviour* b : g->getComponents<Behaviour>())
            if (b->isActiveAndEnabled() && handles(*b, kind)) return g;
    }
    return nullptr;
}

void UiEventRouter::send(GameObject* obj, Kind kind, PointerEvent& e) {
    if (!obj) return;
    std::vector<Handle<Behaviour>> targets;
    for (Behaviour* b : obj->getComponents<Behaviour>())
        if (b->isActiveAndEnabled() && handles(*b, kind)) targets.emplace_back(b);
    Method m = methodOf(kind);
    for (auto& h : targets)
        if (Behaviour* b = h.get(); b && b->isActiveAndEnabled()) (b->*m)(e);
}

namespace {
GameObject* dragHandlerFor(GameObject* obj) {
    using K = UiEventRouter::Kind;
    for (GameObject* g = obj; g; g = g->parent()) {
        if (!g->activeInHierarchy()) continue;
        for (Behaviour* b : g->getComponents<Behaviour>())
            if (b->isActiveAndEnabled() &&
                (UiEventRouter::handles(*b, K::Drag) || UiEventRouter::handles(*b, K::BeginDrag) ||
                 UiEventRouter::handles(*b, K::EndDrag)))
                return g;
    }
    return nullptr;
}
}  // namespace

void UiEventRouter::reset() {
    event_ = {};
    pressing_ = false;
}

void UiEventRouter::process() {
    Vec2 pos = Input::pointerPosition();
    if (Input::pointerDown()) {
        press(pos);
        return;
    }
    if (!pressing_) return;
    move(pos);
    if (Input::pointerUp()) release(pos);
}

void UiEventRouter::press(Vec2 pos) {
    event_ = {};
    event_.position = event_.pressPosition = pos;
    event_.eligibleForClick = true;
    pressing_ = true;
    GameObject* hit = UiRaycaster::raycast(pos);
    event_.pointerEnter = hit;
    event_.rawPointerPress = hit;
    if (!hit) return;
    GameObject* downHandler = handlerFor(hit, Kind::Down);
    event_.pointerDrag = dragHandlerFor(hit);
    // touching a gliding list stops it, as a finger on paper would
    if (GameObject* d = event_.pointerDrag.get())
        if (auto* scroll = d->getComponent<ScrollRect>()) scroll->stopMovement();
    send(downHandler, Kind::Down, event_);
    event_.pointerPress = downHandler ? downHandler : handlerFor(hit, Kind::Click);
}

void UiEventRouter::move(Vec2 pos) {
    event_.delta = pos - event_.position;
    event_.position = pos;
    event_.pointerEnter = UiRaycaster::raycast(pos);
    bool moving = event_.delta.x != 0 || event_.delta.y != 0;
    GameObject* dragger = event_.pointerDrag.get();
    if (!event_.dragging && dragger &&
        (pos - event_.pressPosition).length() >= dragThreshold * Screen::uiScale()) {
        event_.dragging = true;
        send(dragger, Kind::BeginDrag, event_);
        if (event_.pointerPress.get() != dragger) {
            send(event_.pointerPress.get(), Kind::Up, event_);
            event_.eligibleForClick = false;
            event_.pointerPress.reset();
        }
    }
    if (event_.dragging && moving) send(event_.pointerDrag.get(), Kind::Drag, event_);
}

void UiEventRouter::release(Vec2 pos) {
    GameObject* pressed = event_.pointerPress.get();
    send(pressed, Kind::Up, event_);
    GameObject* clickHandler = handlerFor(UiRaycaster::raycast(pos), Kind::Click);
    if (pressed && pressed == clickHandler && event_.eligibleForClick) send(pressed, Kind::Click, event_);
    if (event_.dragging) send(event_.pointerDrag.get(), Kind::EndDrag, event_);
    event_.dragging = false;
    event_.pointerPress.reset();
    event_.pointerDrag.reset();
    pressing_ = false;
}

}  // namespace lark
