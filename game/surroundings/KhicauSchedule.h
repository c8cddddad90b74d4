#pragma once
#include "game/core/Countdown.h"

namespace lark {
class Clock;
}

namespace lm {

class PlayerPrefsController;

// The balloon's schedule, apart from any scene object: the delay runs from the last balloon's appearance,
// on the wall clock; a balloon that hovered uncollected at the last quit is waiting again.
class KhicauSchedule {
public:
    KhicauSchedule(PlayerPrefsController& store, const lark::Clock& clock) : store_(store), clock_(clock) {}

    Countdown countdown(int timeDelayKhicau) const;
    // A balloon was waiting at its hovering point when the game last closed.
    bool chonhan() const;
    // Whether the next balloon may come now: its delay is over and no other balloon is in the sky (one
    // that is still leaving holds the next back until it has gone).
    bool due(int timeDelayKhicau, bool balloonInSky) const;
    // A balloon appeared now: the next delay counts from here.
    void sinhKhicau();

private:
    PlayerPrefsController& store_;
    const lark::Clock& clock_;
};

}  // namespace lm
