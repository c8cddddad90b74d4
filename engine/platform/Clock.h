#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lark {

struct LocalDateTime {
    int year, month, day, hour, minute, second;
};

// The local date and time, and the system language. Follows the system clock until it is set; from then on it
// stays fixed and moves only by advance() and tick(), so tests and the automation mode control the wall
// clock.
class Clock {
public:
    LocalDateTime now() const;
    std::int64_t unixSeconds() const;
    void set(std::int64_t unixSeconds);
    // "2026-12-23T10:00:00" is local time; a trailing "Z" makes it UTC. Malformed input changes nothing.
    bool setIso(const std::string& iso8601);
    // On a clock that still follows the system, this fixes it at the system time plus seconds.
    void advance(double seconds);
    // Game time passing: moves only a fixed clock.
    void tick(double dt);
    bool isFixed() const { return fixed_; }
    // The time as ISO 8601 in UTC, e.g. "2026-12-23T03:00:00Z".
    std::string isoUtc() const;

    // A lower-case two-letter code: SDL's preferred locales, then LC_ALL, LC_MESSAGES, LANG; "en" when none
    // tells.
    static std::string systemLanguage();
    // "en", "vi", "vi_VN.UTF-8" ... become the two-letter code; an empty text removes the override.
    // Returns false, changing nothing, for a text that names no language.
    bool setLanguageOverride(std::string language);
    std::string language() const;
    bool isVietnamese() const { return language() == "vi"; }

private:
    bool fixed_ = false;
    std::int64_t seconds_ = 0;
    double fraction_ = 0.0;  // in [0, 1), so long runs of small ticks don't lose precision
    std::string override_;
    mutable std::optional<std::string> system_;
};

}  // namespace lark
