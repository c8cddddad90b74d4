/*
 * Keeps an animal's production as two stored values, a fed flag and a start stamp, and works its
 * state out from them and the clock at each query, so nothing has to be updated while time passes.
 */
#include "game/livestock/ChuongRules.h"

#include "game/save/PlayerPrefsController.h"

namespace lm {

Countdown ChuongRules::countdown(int cell, int idConvat, int timept) const {
    return Countdown(store_.getTimeStartConvat(cell, idConvat), timept);
}

Trangthai ChuongRules::trangthai(int cell, int idConvat, int timept) const {
    // The flag decides first, because stamp 0 is stored both for a hungry animal and for one
    // finished early.
    if (store_.getChoan(cell, idConvat) != 1) return Trangthai::null;
    return countdown(cell, idConvat, timept).trangthai(Countdown::stampAt(clock_));
}

void ChuongRules::choAn(int cell, int idConvat) {
    store_.setTimeStartConvat(cell, idConvat, Countdown::stored(Countdown::stampAt(clock_)));
    store_.setChoan(cell, idConvat, 1);
}

void ChuongRules::thuhoach(int cell, int idConvat) {
    store_.setTimeStartConvat(cell, idConvat, 0);
    store_.setChoan(cell, idConvat, 0);
}

void ChuongRules::finishNow(int cell, int idConvat) {
    // The flag stays 1, unlike in thuhoach().
    store_.setTimeStartConvat(cell, idConvat, 0);
}

void ChuongRules::speedTime(int cell, int idConvat, int timept) {
    Countdown c = countdown(cell, idConvat, timept);
    c.pill(Countdown::stampAt(clock_));
    store_.setTimeStartConvat(cell, idConvat, Countdown::stored(c.start()));
}

void ChuongRules::changeConvat(int idluoicu, int idluoimoi, int idConvat) {
    // Without this, the clearing below would wipe the values just copied onto the same cell.
    if (idluoicu == idluoimoi) return;
    store_.setTimeStartConvat(idluoimoi, idConvat, store_.getTimeStartConvat(idluoicu, idConvat));
    store_.setChoan(idluoimoi, idConvat, store_.getChoan(idluoicu, idConvat));
    store_.setTimeStartConvat(idluoicu, idConvat, 0);
    store_.setChoan(idluoicu, idConvat, 0);
}

}  // namespace lm
