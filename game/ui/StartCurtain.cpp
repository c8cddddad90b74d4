/*
 * Fades a CanvasGroup by adding frame times into shown_ and deriving alpha from that total, which
 * onEnable resets.
 */
#include "game/ui/StartCurtain.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace lm {

void StartCurtain::onEnable() {
    shown_ = 0;
    if (auto* group = gameObject()->getComponent<lark::CanvasGroup>()) group->alpha = 1;
}

void StartCurtain::update() {
    shown_ += lark::Time::deltaTime();
    // With the defaults, 0.8 s gives (0.8 - 0.5) / 0.6 = 0.5, so alpha is 0.5.
    float alpha =
        fade > 0 ? 1 - std::clamp((shown_ - hold) / fade, 0.0f, 1.0f) : (shown_ < hold ? 1.0f : 0.0f);
    if (auto* group = gameObject()->getComponent<lark::CanvasGroup>()) group->alpha = alpha;
}

void StartCurtain::describe(nlohmann::json& out) const {
    out["shown"] = shown_;
}

}  // namespace lm
