#pragma once
#include "game/core/Countdown.h"

namespace lark {
class Clock;
}

namespace lm {

class PlayerPrefsController;

// The rules of a well, apart from its scene object: one cycle per grid cell, started at its stored stamp.
class GiengRules {
public:
    GiengRules(PlayerPrefsController& store, const lark::Clock& clock) : store_(store), clock_(clock) {}

    Countdown countdown(int idgieng, int cycle) const;
    Trangthai trangthai(int idgieng, int cycle) const;
    // A new cycle from now: when the well is bought, and with the gift of each collection.
    void startCycle(int idgieng);
    void finishNow(int idgieng);
    void speedTime(int idgieng, int cycle);
    // The well moved from one cell to another.
    void changePosition(int idluoicu, int idluoimoi);

private:
    PlayerPrefsController& store_;
    const lark::Clock& clock_;
};

}  // namespace lm
