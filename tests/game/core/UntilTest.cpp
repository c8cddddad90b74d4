#include "game/core/Until.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/EnvOverride.h"
#include "engine/render/Camera.h"
#include "support/Harness.h"

namespace lm {
namespace {

struct StepCase {
    const char* zone;
    const char* before;  // local time
    const char* after;   // one second later on the wall
};

class TimeNow : public ::testing::TestWithParam<StepCase> {};

// One real second is one step of the stamp, whatever the calendar or the zone does at that moment.
TEST_P(TimeNow, movesByOneAcrossTheBoundary) {
    lark::test::EnvOverride env;
    env.set("TZ", GetParam().zone);
    lark::Engine engine;
    ASSERT_TRUE(engine.clock().setIso(GetParam().before));
    std::int32_t a = Until::timeNow();
    ASSERT_TRUE(engine.clock().setIso(GetParam().after));
    std::int32_t b = Until::timeNow();
    EXPECT_EQ(b - a, 1) << GetParam().before << " -> " << GetParam().after;
}

INSTANTIATE_TEST_SUITE_P(
    Calendar, TimeNow,
    ::testing::Values(StepCase{"UTC", "2026-01-31T23:59:59", "2026-02-01T00:00:00"},
                      StepCase{"UTC", "2026-02-28T23:59:59", "2026-03-01T00:00:00"},
                      StepCase{"UTC", "2028-02-29T23:59:59", "2028-03-01T00:00:00"},
                      StepCase{"UTC", "2026-04-30T23:59:59", "2026-05-01T00:00:00"},
                      StepCase{"UTC", "2026-12-31T23:59:59", "2027-01-01T00:00:00"},
                      StepCase{"Asia/Ho_Chi_Minh", "2026-12-31T23:59:59", "2027-01-01T00:00:00"},
                      // Clocks jump from 02:00 to 03:00 that night.
                      StepCase{"Europe/Berlin", "2026-03-29T01:59:59", "2026-03-29T03:00:00"}));

TEST(TimeNowClock, fallingBackAnHourStillCountsEverySecond) {
    lark::test::EnvOverride env;
    env.set("TZ", "Europe/Berlin");
    lark::Engine engine;
    // 02:30 summer time; an hour and a half later the wall shows 03:00 winter time.
    ASSERT_TRUE(engine.clock().setIso("2026-10-25T00:30:00Z"));
    std::int32_t a = Until::timeNow();
    engine.clock().advance(5400);
    EXPECT_EQ(Until::timeNow() - a, 5400);
    EXPECT_EQ(engine.clock().now().hour, 3);
}

TEST(TimeNowClock, countsFromTheStartOf2020InUtcWhateverTheZone) {
    for (const char* zone : {"UTC", "Asia/Ho_Chi_Minh", "America/New_York"}) {
        lark::test::EnvOverride env;
        env.set("TZ", zone);
        lark::Engine engine;
        ASSERT_TRUE(engine.clock().setIso("2020-01-01T00:00:00Z"));
        EXPECT_EQ(Until::timeNow(), 0) << zone;
        ASSERT_TRUE(engine.clock().setIso("2026-06-01T09:00:00Z"));
        EXPECT_EQ(Until::timeNow(), (2343 * 86400 + 9 * 3600)) << zone;  // 2343 days later, 09:00
    }
}

// Past either end of the 32-bit range the stamp wraps instead of sticking, so a crop planted there still
// sees time pass; one planted just before the wrap has a start later than now, which counts as finished.
TEST(TimeNowClock, wrapsAroundThirtyTwoBitsSoTimersGoOnMeasuring) {
    constexpr std::int64_t e = Until::stampEpochUnix;
    constexpr std::int64_t top = 2147483647, bottom = -top - 1;
    struct Case {
        std::int64_t unix;
        std::int64_t stamp;
    };
    const Case cases[] = {{e + 5, 5},
                          {e - 5, -5},
                          {e + top, top},                   // 2088-01-19T03:14:07Z
                          {e + top + 1, bottom},            // one second later
                          {e + top + 3601, bottom + 3600},  // an hour after the wrap
                          {e + bottom, bottom},             // 1951-12-13
                          {e + bottom - 1, top}};
    for (const Case& c : cases) EXPECT_EQ(Until::stampOf(c.unix), c.stamp) << c.unix;
    // The clock's own extremes give some stamp, without overflow (the sanitizer build checks).
    (void)Until::stampOf(std::numeric_limits<std::int64_t>::max());
    (void)Until::stampOf(std::numeric_limits<std::int64_t>::min());
    // A crop planted an hour before the wrap, looked at an hour after: its start is later than now.
    const std::int32_t planted = Until::stampOf(e + top - 3600);
    const std::int32_t later = Until::stampOf(e + top + 3600);
    EXPECT_LT(Until::elapsedSince(planted, later), 0);
    // Planted after the wrap, growth is measured as anywhere else.
    EXPECT_EQ(Until::elapsedSince(Until::stampOf(e + top + 100), Until::stampOf(e + top + 1900)), 1800);
    // The extreme stored stamps never overflow.
    EXPECT_EQ(Until::elapsedSince(static_cast<std::int32_t>(bottom), static_cast<std::int32_t>(top)),
              4294967295LL);
    EXPECT_EQ(Until::elapsedSince(static_cast<std::int32_t>(top), static_cast<std::int32_t>(bottom)),
              -4294967295LL);
}

TEST(GetSize, followsTheZoomWithItsBorders) {
    struct Case {
        float size, factor;
    };
    const Case cases[] = {{2.5f, 1.0f}, {3.0f, 1.0f}, {3.01f, 1.3f}, {3.99f, 1.3f},
                          {4.0f, 1.6f}, {5.0f, 1.6f}, {5.01f, 1.0f}, {7.0f, 1.0f}};
    lark::Harness h;
    lark::GameObject* cam = h.addCamera();
    for (const Case& c : cases) {
        cam->getComponent<lark::Camera>()->orthographicSize = c.size;
        EXPECT_FLOAT_EQ(Until::getSize(), c.factor) << c.size;
    }
}

TEST(CenterCamera, isTheWorldPointUnderTheScreenCentre) {
    lark::Harness::Options odd;
    odd.screenWidth = 1281;
    odd.screenHeight = 721;
    lark::Harness h(odd);
    h.addCamera({3, -2}, 4);
    lark::Vec3 c = Until::centerCamera();
    lark::Vec2 want = h.worldOf({640, 360});
    EXPECT_FLOAT_EQ(c.x, want.x);
    EXPECT_FLOAT_EQ(c.y, want.y);
    EXPECT_EQ(c.z, 0);
    EXPECT_NEAR(c.x, 3, 0.02f);
    EXPECT_NEAR(c.y, -2, 0.02f);
}

TEST(CheckTagNhamay, knowsExactlyTheNineFactoryTags) {
    for (const char* tag :
         {"douong", "thucong", "nuongthit", "lonuong", "maythucan", "maysua", "thomay", "nhamay", "daubep"})
        EXPECT_TRUE(Until::checkTagNhamay(tag)) << tag;
    for (const char* tag : {"chuong", "gieng", "", "Nhamay", "nhamay ", "trangtri", "Untagged"})
        EXPECT_FALSE(Until::checkTagNhamay(tag)) << tag;
}

TEST(ShowQc, swallowsAFailingAdvertisingManager) {
    Until::interstitialRequest = [] { throw std::runtime_error("no network"); };
    EXPECT_NO_THROW(Until::showQc());
    Until::interstitialRequest = nullptr;
    EXPECT_NO_THROW(Until::showQc());
}

}  // namespace
}  // namespace lm
