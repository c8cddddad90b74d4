#pragma once
#include "game/core/Countdown.h"

namespace lark {
class Clock;
}

namespace lm {

class PlayerPrefsController;

// The rules of a pen's animals, apart from any scene object: each animal's fed flag and production stamp,
// stored under the pen's grid cell and the animal's index.
class ChuongRules {
public:
    ChuongRules(PlayerPrefsController& store, const lark::Clock& clock) : store_(store), clock_(clock) {}

    // "null" while hungry; then "phattrien" or "thuhoach" by the production countdown.
    Trangthai trangthai(int cell, int idConvat, int timept) const;
    Countdown countdown(int cell, int idConvat, int timept) const;
    // Fed now (the feed was taken by the caller): production starts at this moment.
    void choAn(int cell, int idConvat);
    // The product was taken: the animal is hungry again.
    void thuhoach(int cell, int idConvat);
    // Diamonds paid: the product is ready now, also after a restart.
    void finishNow(int cell, int idConvat);
    // One growth pill on a producing animal.
    void speedTime(int cell, int idConvat, int timept);
    // The pen moved from one cell to another: stamp and flag go with it.
    void changeConvat(int idluoicu, int idluoimoi, int idConvat);

private:
    PlayerPrefsController& store_;
    const lark::Clock& clock_;
};

}  // namespace lm
