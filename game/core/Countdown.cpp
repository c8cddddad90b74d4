/*
 * Works out the state of timed cycles from a start stamp and a length. Readings go through
 * timeLeft, which the price and the pill share, so nothing has to tick between them.
 */
#include "game/core/Countdown.h"

#include <algorithm>

#include "engine/platform/Clock.h"
#include "game/core/Until.h"

namespace lm {

const char* nameOf(Trangthai t) {
    switch (t) {
        case Trangthai::phattrien:
            return "phattrien";
        case Trangthai::thuhoach:
            return "thuhoach";
        case Trangthai::null:
            break;
    }
    return "null";
}

Trangthai trangthaiOf(const std::string& stored) {
    if (stored == "phattrien") return Trangthai::phattrien;
    if (stored == "thuhoach") return Trangthai::thuhoach;
    return Trangthai::null;
}

std::int64_t Countdown::now() {
    return Until::timeNow();
}

std::int64_t Countdown::stampAt(const lark::Clock& clock) {
    return Until::stampOf(clock.unixSeconds());
}

// Going through unsigned keeps the low 32 bits: a stamp of 2^31 is stored as -2^31.
std::int32_t Countdown::stored(std::int64_t stamp) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(stamp)));
}

std::int64_t Countdown::timeLeft(std::int64_t at) const {
    std::int64_t ran = elapsed(at);
    if (ran < 0 || duration_ <= 0) return 0;
    return std::clamp<std::int64_t>(duration_ - ran, 0, duration_);
}

std::int64_t Countdown::pillCut(std::int64_t remaining) {
    auto cut = static_cast<std::int64_t>(Until::speedtime * static_cast<float>(remaining));
    return std::max<std::int64_t>(cut, Until::timeminspeed);
}

void Countdown::pill(std::int64_t at) {
    // With 100 s in total, 60 left and a cut of 20, left is 40 and the start becomes at - 60. A
    // cut larger than the rest ends the cycle at this moment.
    std::int64_t left = std::max<std::int64_t>(0, timeLeft(at) - pillCut(timeLeft(at)));
    start_ = at - (duration_ - left);
}

int Countdown::kcptFor(std::int64_t total, std::int64_t remaining, int base) {
    float t = static_cast<float>(total);
    float r = static_cast<float>(remaining);
    float factor = 0.3f;
    // The comparisons are strict, so exactly half left takes 0.5. Base 10 with 40 of 100 s left
    // costs 5.
    if (r > 0.7f * t)
        factor = 1.0f;
    else if (r > 0.5f * t)
        factor = 0.7f;
    else if (r > 0.3f * t)
        factor = 0.5f;
    return static_cast<int>(std::max(static_cast<float>(base) * factor, 1.0f));
}

int Countdown::kcpt(int base, std::int64_t at) const {
    return kcptFor(duration_, timeLeft(at), base);
}

}  // namespace lm
