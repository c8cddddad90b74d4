#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace lark {

// Stand-in for a skeletal animation: the current animation's name and a gentle bob of the object
// (quicker and deeper while eating).
class SkeletonAnimation : public Behaviour {
public:
    explicit SkeletonAnimation(std::string startAnimation = "stand")
        : animationName_(std::move(startAnimation)) {}
    float timeScale = 1;
    float bobHeight = 0.04f;  // world units

    void setAnimation(const std::string& name, bool loop = true);
    const std::string& animationName() const { return animationName_; }
    bool loop() const { return loop_; }
    // Seconds into the current animation.
    float animationTime() const { return time_; }
    // The bob applied now (world units up from the object's own position).
    float currentBob() const { return applied_; }

    void update() override;
    void onDisable() override;
    void describe(nlohmann::json& out) const override;

private:
    std::string animationName_;
    bool loop_ = true;
    float time_ = 0;
    float applied_ = 0;
};

}  // namespace lark
