#pragma once
#include "engine/core/Behaviour.h"

namespace lm {

// Gives its button the click sound.
class BtnClickPlaySound : public lark::Behaviour {
public:
    void onEnable() override;

private:
    bool subscribed_ = false;
};

}  // namespace lm
