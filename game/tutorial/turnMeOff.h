#pragma once
#include "engine/core/Behaviour.h"

namespace lm {

// Hides an object that only serves the tutorial once it is complete, or shows one that only exists after it.
class turnMeOff : public lark::Behaviour {
public:
    bool tooBeOn = false;  // true: shown only after the tutorial; false: hidden after it

    void awake() override;
};

}  // namespace lm
