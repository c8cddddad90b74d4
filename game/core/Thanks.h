#pragma once
#include "engine/core/Behaviour.h"
#include "engine/time/Coroutine.h"

namespace lm {

// The closing scene: thanks the player and quits 3 s later.
class Thanks : public lark::Behaviour {
public:
    static constexpr float quitAfter = 3;
    void start() override;

private:
    lark::Task quitLater();
};

// Quits once its animation has played more than three times over.
class ExitGame : public lark::Behaviour {
public:
    void start() override { check(); }
    void update() override { check(); }

private:
    void check();
};

}  // namespace lm
