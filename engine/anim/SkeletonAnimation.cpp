/*
 * Bobs the object by adding only the change in bob height each frame, so movement made by other
 * code is kept. setAnimation() restarts the clock, and onDisable() takes the remaining bob back
 * out.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace lark {

void SkeletonAnimation::setAnimation(const std::string& name, bool loop) {
    if (name == animationName_ && loop == loop_) return;
    animationName_ = name;
    loop_ = loop;
    time_ = 0;
}

void SkeletonAnimation::update() {
    time_ += Time::deltaTime() * timeScale;
    // eating dips the head quickly; standing breathes slowly
    bool eating = animationName_ == "eat";
    float period = eating ? 0.6f : 2.0f;
    float height = eating ? bobHeight * 1.5f : bobHeight;
    // Runs from 0 up to height and back once a period: with bobHeight 0.04, eating peaks at 0.06
    // after 0.3 s.
    float want = height * 0.5f * (1 - std::cos(2 * std::numbers::pi_v<float> * time_ / period));
    Vec3 p = transform().localPosition();
    transform().setLocalPosition({p.x, p.y + want - applied_, p.z});
    applied_ = want;
}

void SkeletonAnimation::onDisable() {
    Vec3 p = transform().localPosition();
    transform().setLocalPosition({p.x, p.y - applied_, p.z});
    applied_ = 0;
}

void SkeletonAnimation::describe(nlohmann::json& out) const {
    out["animation"] = animationName_;
}

}  // namespace lark
