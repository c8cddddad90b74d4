// What a wall clock that jumps does to a growing carrot (600 s): stamps count UTC seconds, so a zone's
// daylight saving moves nothing; a stamp later than now counts as finished.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/EnvOverride.h"
#include "game/field/FieldHarness.h"
#include "game/field/OdatControll.h"

namespace lm {
namespace {

using test::FieldHarness;

struct ClockCase {
    const char* name;
    const char* zone;
    const char* plantedAt;    // UTC
    const char* jumpTo;       // set the clock to this, or null
    double advance;           // then move it on by this many seconds
    const char* want;         // "caypt": still growing, "thuhoach": ripe
    std::optional<int> left;  // seconds still to grow, when growing
};

const ClockCase kCases[] = {
    {"ForwardADay", "UTC", "2026-06-10T09:00:00Z", nullptr, 86400, "thuhoach", {}},
    {"ForwardFiveYears", "UTC", "2026-06-10T09:00:00Z", "2031-06-10T09:00:00Z", 0, "thuhoach", {}},
    {"BackAnHour", "UTC", "2026-06-10T09:00:00Z", "2026-06-10T08:00:00Z", 0, "thuhoach", {}},
    {"BackADay", "UTC", "2026-06-10T09:00:00Z", "2026-06-09T09:00:00Z", 0, "thuhoach", {}},
    // 01:55 EST on the night the clocks go forward: five minutes later it reads 03:00 EDT.
    {"AcrossDaylightSaving", "America/New_York", "2026-03-08T06:55:00Z", nullptr, 300, "caypt", 300},
    {"AcrossDaylightSavingEnd", "America/New_York", "2026-11-01T05:55:00Z", nullptr, 300, "caypt", 300},
    {"AcrossNewYear", "Asia/Ho_Chi_Minh", "2026-12-31T16:55:00Z", nullptr, 300, "caypt", 300},
    {"AcrossNewYearRipe", "Asia/Ho_Chi_Minh", "2026-12-31T16:55:00Z", nullptr, 700, "thuhoach", {}},
    {"EndOfFebruary", "UTC", "2027-02-28T23:55:00Z", nullptr, 300, "caypt", 300},
    {"LeapDay", "UTC", "2028-02-29T23:55:00Z", nullptr, 300, "caypt", 300},
    {"Past2038", "UTC", "2038-01-19T03:10:00Z", nullptr, 300, "caypt", 300},
    {"Past2038Ripe", "UTC", "2038-01-19T03:10:00Z", nullptr, 601, "thuhoach", {}},
    // Beyond the stamp's 32-bit range (2088-01-19T03:14:07Z) the stamp wraps; growth is measured as ever.
    {"After2088", "UTC", "2088-01-19T04:00:00Z", nullptr, 300, "caypt", 300},
    {"After2088Ripe", "UTC", "2088-01-19T04:00:00Z", nullptr, 601, "thuhoach", {}},
    {"Before1952", "UTC", "1951-06-01T00:00:00Z", nullptr, 601, "thuhoach", {}},
};

class ClockJump : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockJump, aPlantedCarrotAfterARestart) {
    const ClockCase& c = GetParam();
    lark::test::EnvOverride env;
    env.set("TZ", c.zone);
    FieldHarness h;
    ASSERT_TRUE(h.engine().clock().setIso(c.plantedAt));
    h.prepare(10, 500);
    h.start();
    OdatControll* p = h.plot("Odat dat", 1);
    ASSERT_NE(p, nullptr);
    h.tap(p->gameObject());
    h.tick(0.1f);
    lark::GameObject* seed = h.find("seed2");
    ASSERT_NE(seed, nullptr);
    h.tap(seed);
    h.tick(0.6f);
    ASSERT_EQ(h.plot("Odat dat", 1)->ttodat, "caypt");

    if (c.jumpTo) {
        ASSERT_TRUE(h.engine().clock().setIso(c.jumpTo));
    }
    h.engine().clock().advance(c.advance);
    h.restart();
    p = h.plot("Odat dat", 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ttodat, c.want);
    if (c.left) {
        EXPECT_NEAR(p->timeClock, *c.left, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Clock, ClockJump, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lm
