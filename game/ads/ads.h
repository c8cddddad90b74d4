#pragma once
#include "engine/core/Behaviour.h"

namespace lm {

// A banner holder: the top banner shows while it is active.
class ads : public lark::Behaviour {
public:
    void start() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace lm
