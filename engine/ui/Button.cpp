/*
 * Turns pointer events into a pressed state, click callbacks and a draw tint. Presses and clicks
 * share one gate: the button's own flag, its active and enabled state, and the CanvasGroups around
 * it. A release clears the pressed state without asking the gate.
 */
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace lark {

bool Button::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::interactableFor(*gameObject());
}

void Button::click() {
    if (!isInteractable()) return;
    // a callback may add or remove listeners, or destroy this button's object
    auto callbacks = onClick;
    for (auto& fn : callbacks)
        if (fn) fn();
}

Color Button::tint() const {
    return tint(CanvasGroup::interactableFor(*gameObject()));
}

Color Button::tint(bool groupsInteractable) const {
    // Tested before pressed_, so a button locked while held down shows the faded tint.
    if (!(interactable && isActiveAndEnabled() && groupsInteractable)) return {0.78f, 0.78f, 0.78f, 0.5f};
    if (pressed_) return {0.78f, 0.78f, 0.78f, 1};
    return {};
}

void Button::onPointerDown(PointerEvent&) {
    if (isInteractable()) pressed_ = true;
}

void Button::onPointerUp(PointerEvent&) {
    pressed_ = false;
}

void Button::onPointerClick(PointerEvent&) {
    click();
}

void Button::describe(nlohmann::json& out) const {
    out["interactable"] = isInteractable();
}

}  // namespace lark
