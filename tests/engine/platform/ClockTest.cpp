/*
 * Checks how Clock switches between following the system and holding a fixed time, how it reads
 * ISO text, and how it picks a language. A clock starts out following; setting or advancing it
 * fixes it, and from then on ticks move it. The time tests run in a fixed zone and the language
 * tests set the locale variables themselves, so the machine's own settings do not decide the
 * results.
 */
#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/platform/EnvOverride.h"

namespace lark {
namespace {

// The clock in a fixed zone, seven hours east of UTC and without daylight saving (needs no zone files).
class ClockTest : public ::testing::Test {
protected:
    // In a POSIX TZ string the number is what must be added to local time to get UTC, so -7 means
    // east. clock_ already exists when this runs, so the zone has to be read when a time is
    // converted, not at construction.
    void SetUp() override { env_.set("TZ", "ICT-7"); }
    test::EnvOverride env_;
    Clock clock_;
};

std::int64_t systemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void expectDate(const LocalDateTime& t, int y, int mo, int d, int h, int mi, int s) {
    EXPECT_EQ(t.year, y);
    EXPECT_EQ(t.month, mo);
    EXPECT_EQ(t.day, d);
    EXPECT_EQ(t.hour, h);
    EXPECT_EQ(t.minute, mi);
    EXPECT_EQ(t.second, s);
}

TEST_F(ClockTest, FollowsTheSystemUntilSet) {
    EXPECT_FALSE(clock_.isFixed());
    // The two clock reads may fall on either side of a second boundary, hence the tolerance.
    EXPECT_NEAR(static_cast<double>(clock_.unixSeconds()), static_cast<double>(systemSeconds()), 2.0);
    clock_.tick(3600.0);
    EXPECT_FALSE(clock_.isFixed()) << "game time does not move a following clock";
    EXPECT_NEAR(static_cast<double>(clock_.unixSeconds()), static_cast<double>(systemSeconds()), 2.0);
}

struct GoodIso {
    const char* text;
    std::int64_t unix;
    LocalDateTime local;
};

TEST_F(ClockTest, SetIsoReadsLocalTimeOrUtc) {
    // The first two texts name one instant: 10:00 local is 03:00 UTC. The last one is a second
    // before the epoch, and its value -1 is also what mktime returns on failure, so it must not be
    // taken for an error.
    const GoodIso cases[] = {
        {"2026-12-23T10:00:00", 1797994800, {2026, 12, 23, 10, 0, 0}},
        {"2026-12-23T03:00:00Z", 1797994800, {2026, 12, 23, 10, 0, 0}},
        {"2024-02-29T23:59:59", 1709225999, {2024, 2, 29, 23, 59, 59}},
        {"1970-01-01T07:00:00", 0, {1970, 1, 1, 7, 0, 0}},
        {"1970-01-01T06:59:59", -1, {1970, 1, 1, 6, 59, 59}},
    };
    for (const GoodIso& c : cases) {
        SCOPED_TRACE(c.text);
        Clock clock;
        ASSERT_TRUE(clock.setIso(c.text));
        EXPECT_TRUE(clock.isFixed());
        EXPECT_EQ(clock.unixSeconds(), c.unix);
        const LocalDateTime& w = c.local;
        expectDate(clock.now(), w.year, w.month, w.day, w.hour, w.minute, w.second);
    }
}

TEST_F(ClockTest, MalformedIsoChangesNothing) {
    // Each text must be refused, not repaired: mktime would quietly turn April 31 into May 1. The
    // signed texts at the end have the same 19 characters as a valid one, so a length check lets
    // them through, and number parsers such as strtol accept a sign.
    const char* bad[] = {
        "",
        "2026-12-23",
        "2026-12-23T10:00",
        "2026-12-23 10:00:00",
        "2026-12-23T10:00:00+07:00",
        "2026-12-23T10:00:00.5",
        "2026-12-23T10:00:00 ",
        "2026-12-23T10:00:00z",
        "2026-13-01T00:00:00",
        "2026-00-10T00:00:00",
        "2026-04-31T00:00:00",
        "2025-02-29T00:00:00",
        "2026-12-00T00:00:00",
        "2026-12-23T24:00:00",
        "2026-12-23T10:60:00",
        "2026-12-23T10:00:60",
        "20x6-12-23T10:00:00",
        "2026/12/23T10:00:00",
        "-026-12-23T10:00:00",
        "+2026-12-23T10:00:0",
    };
    // Both states are tried, since a failed call must neither fix a following clock nor shift a
    // fixed one.
    Clock following;
    Clock fixed;
    fixed.set(1797994800);
    for (const char* text : bad) {
        EXPECT_FALSE(following.setIso(text)) << text;
        EXPECT_FALSE(following.isFixed()) << text;
        EXPECT_FALSE(fixed.setIso(text)) << text;
        EXPECT_EQ(fixed.unixSeconds(), 1797994800) << text;
    }
}

TEST_F(ClockTest, AdvanceAndTickMoveAFixedClock) {
    ASSERT_TRUE(clock_.setIso("2026-01-31T23:59:59"));
    clock_.advance(1.0);
    expectDate(clock_.now(), 2026, 2, 1, 0, 0, 0);
    clock_.advance(-2.0);
    expectDate(clock_.now(), 2026, 1, 31, 23, 59, 58);

    const std::int64_t start = clock_.unixSeconds();
    // 1/60 has no exact binary form, so 216000 additions gather rounding error; a sum just under
    // 3600 would read as 3599 if simply cut to whole seconds.
    for (int frame = 0; frame < 60 * 3600; ++frame) clock_.tick(1.0 / 60.0);  // an hour of frames
    EXPECT_EQ(clock_.unixSeconds(), start + 3600) << "sixty-per-second ticks must not drift";
    // Fractions carry over between ticks and are cut, not rounded: 0.8 still reads as the old
    // second, where rounding would give the next, and 1.2 moves on by one.
    clock_.tick(0.4);
    clock_.tick(0.4);
    EXPECT_EQ(clock_.unixSeconds(), start + 3600);
    clock_.tick(0.4);
    EXPECT_EQ(clock_.unixSeconds(), start + 3601);
}

TEST_F(ClockTest, AdvanceFixesAFollowingClockAtSystemTimePlusTheStep) {
    // Read before the advance, because the clock takes its starting point from the system at that
    // moment.
    const std::int64_t before = systemSeconds();
    clock_.advance(86400.0);
    EXPECT_TRUE(clock_.isFixed());
    EXPECT_NEAR(static_cast<double>(clock_.unixSeconds()), static_cast<double>(before + 86400), 2.0);
    const std::int64_t frozen = clock_.unixSeconds();
    EXPECT_EQ(clock_.unixSeconds(), frozen) << "a fixed clock does not follow the system";
}

struct LocaleCase {
    const char* language;  // LANGUAGE, which SDL reads first
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
};

TEST(ClockLanguage, SystemLanguageFromTheEnvironment) {
    // The first variable with a value decides, in the order of the fields: en_GB in LC_ALL beats
    // vi_VN in LC_MESSAGES. Only the language part counts, in lower case, so VI_vn gives vi, and a
    // list such as vi:en yields its first entry. C, POSIX and no value at all give en.
    const LocaleCase cases[] = {
        {nullptr, nullptr, nullptr, "vi_VN.UTF-8", "vi"}, {nullptr, nullptr, nullptr, "en_US.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "VI_vn", "vi"},       {"vi:en", nullptr, nullptr, nullptr, "vi"},
        {nullptr, "vi_VN.UTF-8", nullptr, nullptr, "vi"}, {nullptr, nullptr, "vi_VN", nullptr, "vi"},
        {nullptr, "en_GB.UTF-8", "vi_VN", nullptr, "en"}, {nullptr, "vi_VN.UTF-8", nullptr, "C", "vi"},
        {nullptr, nullptr, nullptr, "C", "en"},           {nullptr, "POSIX", nullptr, "C.UTF-8", "en"},
        {nullptr, nullptr, nullptr, nullptr, "en"},
    };
    for (const LocaleCase& c : cases) {
        test::EnvOverride env;
        // All four are set for each case, nulls included, so that no value from the surrounding
        // environment can win.
        env.set("LANGUAGE", c.language);
        env.set("LC_ALL", c.lcAll);
        env.set("LC_MESSAGES", c.lcMessages);
        env.set("LANG", c.lang);
        EXPECT_EQ(Clock::systemLanguage(), c.expected)
            << (c.language ? c.language : "-") << ' ' << (c.lcAll ? c.lcAll : "-") << ' '
            << (c.lcMessages ? c.lcMessages : "-") << ' ' << (c.lang ? c.lang : "-");
    }
}

TEST(ClockLanguage, OverrideWinsUntilCleared) {
    test::EnvOverride env;
    env.set("LANGUAGE", nullptr);
    env.set("LC_ALL", nullptr);
    env.set("LC_MESSAGES", nullptr);
    env.set("LANG", "en_US.UTF-8");
    Clock clock;
    EXPECT_EQ(clock.language(), "en");
    EXPECT_FALSE(clock.isVietnamese());

    EXPECT_TRUE(clock.setLanguageOverride("vi"));
    EXPECT_TRUE(clock.isVietnamese());
    EXPECT_FALSE(clock.setLanguageOverride("42"));
    EXPECT_TRUE(clock.isVietnamese()) << "a rejected override changes nothing";
    // Overrides are normalised like the environment values: EN becomes en, and vi_VN.UTF-8 below
    // loses its region and encoding.
    EXPECT_TRUE(clock.setLanguageOverride("EN"));
    EXPECT_EQ(clock.language(), "en");
    EXPECT_TRUE(clock.setLanguageOverride("vi_VN.UTF-8"));
    EXPECT_EQ(clock.language(), "vi");
    EXPECT_TRUE(clock.setLanguageOverride(""));
    EXPECT_EQ(clock.language(), "en");
}

}  // namespace
}  // namespace lark
