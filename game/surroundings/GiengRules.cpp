/*
 * Keeps each well's cycle as a single start stamp per cell in the store; the state is worked out
 * from that stamp, the cycle length and the clock whenever it is asked for.
 */
#include "game/surroundings/GiengRules.h"

#include "game/save/PlayerPrefsController.h"

namespace lm {

Countdown GiengRules::countdown(int idgieng, int cycle) const {
    return Countdown(store_.getTimeStarGieng(idgieng), cycle);
}

Trangthai GiengRules::trangthai(int idgieng, int cycle) const {
    return countdown(idgieng, cycle).trangthai(Countdown::stampAt(clock_));
}

void GiengRules::startCycle(int idgieng) {
    store_.setTimeStarGieng(idgieng, Countdown::stored(Countdown::stampAt(clock_)));
}

void GiengRules::finishNow(int idgieng) {
    // A zero stamp puts the start far in the past, so the cycle counts as over.
    store_.setTimeStarGieng(idgieng, 0);
}

void GiengRules::speedTime(int idgieng, int cycle) {
    Countdown c = countdown(idgieng, cycle);
    c.pill(Countdown::stampAt(clock_));
    store_.setTimeStarGieng(idgieng, Countdown::stored(c.start()));
}

void GiengRules::changePosition(int idluoicu, int idluoimoi) {
    // Without this check the last line would wipe the stamp just copied.
    if (idluoicu == idluoimoi) return;
    store_.setTimeStarGieng(idluoimoi, store_.getTimeStarGieng(idluoicu));
    store_.setTimeStarGieng(idluoicu, 0);
}

}  // namespace lm
