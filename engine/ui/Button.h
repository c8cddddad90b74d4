#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace lark {

// A clickable widget: calls its click callbacks on a click while interactable (itself and its groups).
class Button : public Behaviour {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;

    void addListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    void removeAllListeners() { onClick.clear(); }
    bool isInteractable() const;
    // Runs the callbacks as a click would (the automation mode and tests); ignored when not interactable.
    void click();
    bool pressed() const { return pressed_; }
    // A colour multiplier for drawing: darker while pressed, faded while not interactable.
    Color tint() const;
    // The same when whether its groups let it be used is already known.
    Color tint(bool groupsInteractable) const;

    void onPointerDown(PointerEvent& e) override;
    void onPointerUp(PointerEvent& e) override;
    void onPointerClick(PointerEvent& e) override;
    void onDisable() override { pressed_ = false; }
    void describe(nlohmann::json& out) const override;

private:
    bool pressed_ = false;
};

}  // namespace lark
