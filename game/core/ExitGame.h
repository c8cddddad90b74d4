#pragma once
#include "engine/core/Behaviour.h"

namespace lm {

// Quits once its animation has played more than three times over.
class ExitGame : public lark::Behaviour {
public:
    void start() override { check(); }
    void update() override { check(); }

private:
    void check();
};

}  // namespace lm
