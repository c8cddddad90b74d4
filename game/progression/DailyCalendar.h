#pragma once
#include "engine/platform/Clock.h"

namespace lark {
class KeyValueStore;
}

namespace lm {

// The daily reward's rules, with no scene objects in them: a row of seven slots, one claim per calendar day,
// the row starting again after slot 6; missed days are neither lost nor counted.
class DailyCalendar {
public:
    static constexpr int slots = 7;

    explicit DailyCalendar(lark::KeyValueStore& store) : store_(store) {}

    // Whether the daily dialog is offered on this local date. On the 1st of a month, while slot 1 of the row
    // is still open, that month's claim day is cleared first, so the day can be offered again.
    bool offered(const lark::LocalDateTime& today);
    // The next slot to take, 0 to 6.
    int next() const;
    // Claims slot on the date the dialog took: refused (false, nothing written) unless it is the next slot
    // and not yet taken, so a second claim of the same slot pays nothing.
    bool claim(int slot, int day, int month, int year);
    // The currency of each slot, and its pop-up kind text ("coint", "diamod", "gem").
    enum class Kind { Coint, Diamod, Gem };
    static Kind kindAt(int slot);
    static const char* kindText(Kind kind);
    static const char* kindOf(int slot) { return kindText(kindAt(slot)); }

private:
    lark::KeyValueStore& store_;
};

}  // namespace lm
