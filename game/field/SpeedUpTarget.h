#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace lm {

// Something with a running cycle that the time-left popup can finish for diamonds or shorten with a growth
// pill: a growing plot, a producing animal, a refilling well.
class SpeedUpTarget : public lark::Behaviour {
public:
    // The diamond price of finishing the cycle now.
    virtual int getKcpt() = 0;
    // Finishes the cycle for diamonds, storing start stamp 0 so a restart keeps it finished.
    virtual void buyKcpt() = 0;
    // Applies one growth pill. The object's one countdown is restarted from the shortened time, never
    // doubled, and the cut is written into the stored start stamp.
    virtual void speedTime() = 0;

    // The base price scaled by the share of time left (1, 0.7, 0.5, 0.3), never below 1.
    static int kcptFor(int total, int remaining, int base);
    // Seconds one pill takes off: half of what remains, at least the minimum.
    static int pillCut(int remaining);

protected:
    // Takes getKcpt() diamonds from the wallet; false, with the message at `at`, when they fall short.
    bool payKcpt(lark::Vec3 at);
};

}  // namespace lm
