/*
 * Carries one press at a time from the pointer going down to its release, with event_ as the
 * shared record of what was hit, who took the press and who takes the drag. process() runs once a
 * frame and chooses either press(), or move() followed on the last frame by release(); the latter
 * two rely on the objects press() stored. The receiving object is found by climbing the parents,
 * and send() then calls the matching behaviours on that one object.
 */
#include "engine/input/UiEventRouter.h"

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
}  // namespace

bool UiEventRouter::handles(Behaviour& b, Kind kind) {
    switch (kind) {
        case Kind::Down:
            return b.handlesPointer(Behaviour::HandlesDown);
        case Kind::Up:
            return b.handlesPointer(Behaviour::HandlesUp);
        case Kind::Click:
            return b.handlesPointer(Behaviour::HandlesClick);
        case Kind::BeginDrag:
            return b.handlesPointer(Behaviour::HandlesBeginDrag);
        case Kind::Drag:
            return b.handlesPointer(Behaviour::HandlesDrag);
        case Kind::EndDrag:
            return b.handlesPointer(Behaviour::HandlesEndDrag);
    }
    return false;
}

GameObject* UiEventRouter::handlerFor(GameObject* obj, Kind kind) {
    for (GameObject* g = obj; g; g = g->parent()) {
        // An inactive object is passed over, but the climb goes on to its parents.
        if (!g->activeInHierarchy()) continue;
        for (Behaviour* b : g->getComponents<Behaviour>())
            if (b->isActiveAndEnabled() && handles(*b, kind)) return g;
    }
    return nullptr;
}

void UiEventRouter::send(GameObject* obj, Kind kind, PointerEvent& e) {
    if (!obj) return;
    // Targets are gathered as handles first, because a handler may destroy or disable another
    // behaviour; each is checked again just before its call. They share one event object, so what
    // one handler changes in it the next one sees.
    std::vector<Handle<Behaviour>> targets;
    for (Behaviour* b : obj->getComponents<Behaviour>())
        if (b->isActiveAndEnabled() && handles(*b, kind)) targets.emplace_back(b);
    Method m = methodOf(kind);
    for (auto& h : targets)
        if (Behaviour* b = h.get(); b && b->isActiveAndEnabled()) (b->*m)(e);
}

namespace {
// An object with just one of the three drag handlers takes the whole drag; send() skips the kinds
// it does not handle.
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
        // Input reports at most one pointer transition a frame, so no release is lost by returning
        // here.
        return;
    }
    if (!pressing_) return;
    // On the release frame the last movement comes first, so a drag that crosses the threshold
    // only then still begins before it ends.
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
    // A press that hits nothing stays active with no objects stored, so it sends nothing later,
    // even if it ends over a button.
    if (!hit) return;
    GameObject* downHandler = handlerFor(hit, Kind::Down);
    event_.pointerDrag = dragHandlerFor(hit);
    // touching a gliding list stops it, as a finger on paper would
    if (GameObject* d = event_.pointerDrag.get())
        if (auto* scroll = d->getComponent<ScrollRect>()) scroll->stopMovement();
    send(downHandler, Kind::Down, event_);
    // Without a down handler the nearest click handler takes the press, so an object that handles
    // only clicks can still be clicked.
    event_.pointerPress = downHandler ? downHandler : handlerFor(hit, Kind::Click);
}

void UiEventRouter::move(Vec2 pos) {
    event_.delta = pos - event_.position;
    event_.position = pos;
    event_.pointerEnter = UiRaycaster::raycast(pos);
    bool moving = event_.delta.x != 0 || event_.delta.y != 0;
    GameObject* dragger = event_.pointerDrag.get();
    // The distance is measured from the press point, so slow drags add up; at a UI scale of 2 the
    // pointer has to travel 20 screen pixels.
    if (!event_.dragging && dragger &&
        (pos - event_.pressPosition).length() >= dragThreshold * Screen::uiScale()) {
        event_.dragging = true;
        send(dragger, Kind::BeginDrag, event_);
        // When the drag belongs to another object, such as a list around a pressed button, the
        // button gets its up event now and loses its click. An object that takes both the press
        // and the drag keeps them.
        if (event_.pointerPress.get() != dragger) {
            send(event_.pointerPress.get(), Kind::Up, event_);
            event_.eligibleForClick = false;
            event_.pointerPress.reset();
        }
    }
    // The handle is read again because the handlers just called may have destroyed the object.
    if (event_.dragging && moving) send(event_.pointerDrag.get(), Kind::Drag, event_);
}

void UiEventRouter::release(Vec2 pos) {
    GameObject* pressed = event_.pointerPress.get();
    send(pressed, Kind::Up, event_);
    // A click needs the release to lead to the object that took the press: ending on a button's
    // own label counts, since the climb reaches the button, while ending on its neighbour does
    // not.
    GameObject* clickHandler = handlerFor(UiRaycaster::raycast(pos), Kind::Click);
    if (pressed && pressed == clickHandler && event_.eligibleForClick) send(pressed, Kind::Click, event_);
    // The end of a drag is sent last, after up and any click, with dragging still set for its
    // handlers.
    if (event_.dragging) send(event_.pointerDrag.get(), Kind::EndDrag, event_);
    event_.dragging = false;
    event_.pointerPress.reset();
    event_.pointerDrag.reset();
    pressing_ = false;
}

}  // namespace lark
