#pragma once
#include "engine/core/Behaviour.h"

namespace lm {

// The curtain over the first moments of the farm, while the camera and the display settle: it shows the
// game's name, holds, then fades out over the last part of its life (the hub removes it after 1.1 s).
class StartCurtain : public lark::Behaviour {
public:
    float hold = 0.5f;  // seconds fully shown
    float fade = 0.6f;  // seconds fading to clear after that

    void onEnable() override;
    void update() override;
    void describe(nlohmann::json& out) const override;

private:
    float shown_ = 0;
};

}  // namespace lm
