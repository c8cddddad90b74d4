/*
 * Decides from the stored row position and claim day whether a reward is due, and records its
 * claim.
 */
#include "game/progression/DailyCalendar.h"

#include "game/save/PlayerPrefsController.h"

namespace lm {

using Prefs = PlayerPrefsController;

DailyCalendar::Kind DailyCalendar::kindAt(int slot) {
    static const Kind kinds[slots] = {Kind::Coint,  Kind::Diamod, Kind::Gem,   Kind::Coint,
                                      Kind::Diamod, Kind::Gem,    Kind::Diamod};
    // A slot outside the row falls back to Coint.
    return slot >= 0 && slot < slots ? kinds[slot] : Kind::Coint;
}

const char* DailyCalendar::kindText(Kind kind) {
    switch (kind) {
        case Kind::Diamod:
            return "diamod";
        case Kind::Gem:
            return "gem";
        case Kind::Coint:
            break;
    }
    return "coint";
}

int DailyCalendar::next() const {
    return Prefs::dayNextThuongngayIn(store_);
}

bool DailyCalendar::offered(const lark::LocalDateTime& today) {
    if (today.day == 1 && !Prefs::dayDaNhanIn(store_, 1))
        Prefs::setDayGame(store_, 0, today.month, today.year);
    // After a claim on the 12th the stored day is 12: on the 12th 12 < 12 fails, on the 13th the
    // offer returns.
    return Prefs::dayGameIn(store_, today.month, today.year) < today.day &&
           !Prefs::dayDaNhanIn(store_, next());
}

bool DailyCalendar::claim(int slot, int day, int month, int year) {
    if (slot != next() || Prefs::dayDaNhanIn(store_, slot)) return false;
    Prefs::setDayDaNhan(store_, slot, 1);
    // Moves the row on, which makes a repeated claim of this slot fail the check above.
    Prefs::setDayNextThuongngay(store_, slot + 1);
    Prefs::setDayGame(store_, day, month, year);
    return true;
}

}  // namespace lm
