#pragma once
#include <cstdint>
#include <string>

namespace lark {
class Clock;
}

namespace lm {

// The state of a timed cycle, in the game's words. The stored and shown strings are nameOf().
enum class Trangthai { null, phattrien, thuhoach };
const char* nameOf(Trangthai t);
// Reads a stored state; anything but "phattrien" or "thuhoach" is "null".
Trangthai trangthaiOf(const std::string& stored);

// One wall-clock countdown: the stamp its cycle started at and its length, in seconds of Until::timeNow().
// Only the start is ever stored; every reading works it out again from the clock, in 64 bits, so a sleep,
// a clock change or a restart is right at the next reading. A start later than now (the clock was turned
// back, or the stamp wrapped) counts as finished.
class Countdown {
public:
    Countdown() = default;
    Countdown(std::int64_t start, std::int64_t duration) : start_(start), duration_(duration) {}

    // The stamp of the wall clock now, and of a clock the rules were handed.
    static std::int64_t now();
    static std::int64_t stampAt(const lark::Clock& clock);
    // A stamp as the store keeps it: 32 bits, wrapping as the stamp itself does.
    static std::int32_t stored(std::int64_t stamp);

    std::int64_t start() const { return start_; }
    std::int64_t duration() const { return duration_; }

    std::int64_t elapsed(std::int64_t at) const { return at - start_; }
    // Seconds left at `at`, from 0 to the duration.
    std::int64_t timeLeft(std::int64_t at) const;
    std::int64_t timeLeft() const { return timeLeft(now()); }
    bool finished(std::int64_t at) const { return timeLeft(at) <= 0; }
    bool finished() const { return finished(now()); }
    Trangthai trangthai(std::int64_t at) const {
        return finished(at) ? Trangthai::thuhoach : Trangthai::phattrien;
    }
    // The stamp at which it ends.
    std::int64_t end() const { return start_ + duration_; }

    // Finishes the cycle: start 0 is the stored mark of a cycle bought with diamonds.
    void finishNow() { start_ = 0; }
    // One growth pill: takes its cut off what is left at `at` by moving the start back.
    void pill(std::int64_t at);
    // The diamond price of finishing now, for a base price.
    int kcpt(int base, std::int64_t at) const;

    // Seconds one pill takes off `remaining`: the shared fraction, at least the shared minimum.
    static std::int64_t pillCut(std::int64_t remaining);
    // The base price scaled by the share of the time left (1, 0.7, 0.5, 0.3), never below 1.
    static int kcptFor(std::int64_t total, std::int64_t remaining, int base);

private:
    std::int64_t start_ = 0;
    std::int64_t duration_ = 0;
};

}  // namespace lm
