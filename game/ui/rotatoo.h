#pragma once
#include "engine/core/Behaviour.h"

namespace lm {

// Turns its object clockwise by one degree every frame.
class rotatoo : public lark::Behaviour {
public:
    void update() override;
};

}  // namespace lm
