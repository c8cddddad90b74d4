#pragma once
#include "engine/core/Behaviour.h"

namespace lm {

// On a video button: tells rewardconttroler which reward the player chose.
class IdSetter1 : public lark::Behaviour {
public:
    int ID = 0;
    void GetId();
};

}  // namespace lm
