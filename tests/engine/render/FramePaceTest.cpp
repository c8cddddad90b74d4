/*
 * Checks how long FramePace::restingWait lets the loop sleep, given the two intervals and the time
 * since the last input and the last drawn frame. Each case replays that history on a hand-moved
 * clock, compares the wait, then sleeps it out and checks that waiting is over.
 */
#include "engine/render/FramePace.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace lark;

namespace {

// Puts a clock that moves only through pass() into FramePace's static settings. The destructor
// sets the intervals to 0 and brings back the real clock rather than what was there before, so
// these must not be nested.
struct Clocked {
    static inline FramePace::Clock::time_point at{};
    static FramePace::Clock::time_point now() { return at; }
    static void pass(double seconds) {
        at += std::chrono::duration_cast<FramePace::Clock::duration>(std::chrono::duration<double>(seconds));
    }
    Clocked(float rest, float calm) {
        at = FramePace::Clock::time_point{} + std::chrono::hours(1);
        FramePace::now = &Clocked::now;
        FramePace::restInterval = rest;
        FramePace::calmInterval = calm;
    }
    ~Clocked() {
        FramePace::restInterval = 0;
        FramePace::calmInterval = 0;
        FramePace::now = &FramePace::Clock::now;
    }
};

// How long the loop sleeps at rest: until the window would look at the scene again, never past it, and not
// at all soon after input.
struct Rest {
    const char* what;
    float rest, calm;
    // Seconds before the wait is asked for. drawnAgo must not exceed inputAgo, or the first step
    // of the replay would turn the clock back.
    double inputAgo, drawnAgo;
    double sleeps;
};

class RestingWaits : public ::testing::TestWithParam<Rest> {};

TEST_P(RestingWaits, endWhenTheWindowLooksAgain) {
    const Rest& r = GetParam();
    Clocked clock(r.rest, r.calm);
    FramePace::noteActivity();
    Clocked::pass(r.inputAgo - r.drawnAgo);
    FramePace::noteDrawn();
    Clocked::pass(r.drawnAgo);
    float wait = FramePace::restingWait();
    EXPECT_NEAR(wait, r.sleeps, 1e-4);
    if (wait <= 0) return;
    Clocked::pass(wait);
    EXPECT_FALSE(FramePace::mayWait()) << "the window looks at the end of the sleep";
}

// The sleep is what is left of the interval, 0.05 - 0.01 = 0.04 or in the calm 0.2 - 0.05 = 0.15,
// and a whole interval when the last frame is older than that. A calm interval of 0 falls back to
// the rest one.
INSTANTIATE_TEST_SUITE_P(FramePace, RestingWaits,
                         ::testing::Values(Rest{"off", 0, 0, 10, 0.01, 0},
                                           Rest{"justAfterInput", 0.05f, 0.2f, 0.3, 0.01, 0},
                                           Rest{"atRestJustAfterADrawnFrame", 0.05f, 0.2f, 1, 0.01, 0.04},
                                           Rest{"atRestNothingDrawnForLong", 0.05f, 0.2f, 2, 1, 0.05},
                                           Rest{"calmJustAfterADrawnFrame", 0.05f, 0.2f, 5, 0.05, 0.15},
                                           Rest{"calmNothingDrawnForLong", 0.05f, 0.2f, 60, 30, 0.2},
                                           Rest{"calmWithoutACalmerPace", 0.05f, 0, 5, 0.01, 0.04}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
