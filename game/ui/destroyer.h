#pragma once
#include "engine/core/Behaviour.h"

namespace lm {

// Removes its object 3 s after it starts.
class destroyer : public lark::Behaviour {
public:
    static constexpr float lifetime = 3.0f;
    void start() override;
};

}  // namespace lm
