#pragma once
#include "engine/core/Behaviour.h"
#include "engine/time/Coroutine.h"

namespace lm {

// The closing scene: thanks the player and quits 3 s later.
class Thanks : public lark::Behaviour {
public:
    static constexpr float quitAfter = 3;
    void start() override;
    // Commits the store and ends the program.
    static void quitGame();

private:
    lark::Task quitLater();
};

}  // namespace lm
