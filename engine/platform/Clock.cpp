/*
 * Supplies the time, from the system or from a stored count of seconds, and works out which
 * language code to use. unixSeconds() picks the time source and both now() and isoUtc() read
 * through it, so local and UTC output switch together. set() freezes the clock, setIso() reaches
 * it only after the whole text has passed its checks, and nothing here turns a fixed clock back
 * into a running one. For the language, an override wins over the detected system language, which
 * is looked up once.
 */
#include "engine/platform/Clock.h"

#include <SDL.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace lark {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at the end. For 1970-01-01 y becomes 1969, era 4, yoe 369, doy 306 and doe 135080;
    // 4 * 146097 + 135080 - 719468 gives day 0.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted by 399 first to round down;
    // yoe then stays within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool readDigits(const std::string& s, std::size_t pos, std::size_t count, int& out) {
    out = 0;
    // Reads without a bounds check: the caller must have made sure that s holds pos + count
    // characters.
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// "vi_VN.UTF-8", "vi-VN", "VI" -> "vi"; "C", "POSIX", "" -> nothing.
std::string languageCode(const std::string& locale) {
    std::string code;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.size() < 2 || code.size() > 3) return {};  // also drops "C" and "POSIX"
    return code;
}

}  // namespace

std::int64_t Clock::unixSeconds() const {
    if (fixed_) return seconds_;
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

LocalDateTime Clock::now() const {
    std::time_t t = static_cast<std::time_t>(unixSeconds());
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string Clock::isoUtc() const {
    std::time_t t = static_cast<std::time_t>(unixSeconds());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

void Clock::set(std::int64_t unixSeconds) {
    fixed_ = true;
    seconds_ = unixSeconds;
    fraction_ = 0.0;
}

bool Clock::setIso(const std::string& iso) {
    // YYYY-MM-DDTHH:MM:SS, optionally followed by Z.
    const bool utc = iso.size() == 20 && iso[19] == 'Z';
    // The length check has to come first, since the fixed positions below are read without further
    // checks.
    if (iso.size() != 19 && !utc) return false;
    if (iso[4] != '-' || iso[7] != '-' || iso[10] != 'T' || iso[13] != ':' || iso[16] != ':') return false;
    int year, month, day, hour, minute, second;
    if (!readDigits(iso, 0, 4, year) || !readDigits(iso, 5, 2, month) || !readDigits(iso, 8, 2, day) ||
        !readDigits(iso, 11, 2, hour) || !readDigits(iso, 14, 2, minute) || !readDigits(iso, 17, 2, second))
        return false;
    // The month is tested before daysInMonth() runs, because that function indexes its table with
    // month - 1.
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return false;

    std::int64_t seconds;
    if (utc) {
        seconds = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                  hour * 3600 + minute * 60 + second;
    } else {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        // A negative value lets the C library decide whether daylight saving time applies at that
        // local time.
        tm.tm_isdst = -1;
        errno = 0;
        std::time_t t = std::mktime(&tm);
        // -1 is also a real result, the last second before 1970 in UTC, so it counts as a failure
        // only when errno, cleared above, was set.
        if (t == static_cast<std::time_t>(-1) && errno != 0) return false;
        seconds = static_cast<std::int64_t>(t);
    }
    set(seconds);
    return true;
}

void Clock::advance(double seconds) {
    // Converting an infinity or NaN to an integer is undefined, so such a step is ignored.
    if (!std::isfinite(seconds)) return;
    if (!fixed_) set(unixSeconds());
    double total = fraction_ + seconds;
    // floor() keeps the fraction in [0, 1) for backward steps too: -0.25 from a whole second moves
    // seconds_ by -1 and leaves a fraction of 0.75.
    double whole = std::floor(total);
    seconds_ += static_cast<std::int64_t>(whole);
    fraction_ = total - whole;
}

void Clock::tick(double dt) {
    if (fixed_) advance(dt);
}

std::string Clock::systemLanguage() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string code;
        // SDL ends the list with an entry whose language is null; the first entry that gives a
        // usable code wins.
        for (SDL_Locale* l = locales; l->language && code.empty(); ++l) code = languageCode(l->language);
        SDL_free(locales);
        if (!code.empty()) return code;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value) continue;
        std::string code = languageCode(value);
        if (!code.empty()) return code;
    }
    return "en";
}

bool Clock::setLanguageOverride(std::string language) {
    if (language.empty()) {
        override_.clear();
        return true;
    }
    std::string code = languageCode(language);
    if (code.empty()) return false;
    override_ = code;
    return true;
}

std::string Clock::language() const {
    if (!override_.empty()) return override_;
    // The detected language is kept after the first lookup, so a later change in the system
    // settings is not noticed by this clock.
    if (!system_) system_ = systemLanguage();
    return *system_;
}

}  // namespace lark
