#include "engine/time/FramePace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

using namespace lark;

namespace {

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
    double inputAgo, drawnAgo;
    double sleeps;
    bool framePaced = false;  // something moved by the frame in this one
};

class RestingWaits : public ::testing::TestWithParam<Rest> {};

TEST_P(RestingWaits, endWhenTheWindowLooksAgain) {
    const Rest& r = GetParam();
    Clocked clock(r.rest, r.calm);
    FramePace::noteActivity();
    Clocked::pass(r.inputAgo - r.drawnAgo);
    FramePace::noteDrawn();
    Clocked::pass(r.drawnAgo);
    if (r.framePaced) FramePace::noteFramePaced();
    float wait = FramePace::restingWait();
    EXPECT_NEAR(wait, r.sleeps, 1e-4);
    if (wait <= 0) return;
    Clocked::pass(wait);
    EXPECT_FALSE(FramePace::mayWait()) << "the window looks at the end of the sleep";
    if (r.framePaced) return;
    FramePace::noteFramePaced();
    EXPECT_EQ(FramePace::restingWait(), 0) << "the full pace while something moves by the frame";
    EXPECT_GT(FramePace::restingWait(), 0) << "and the rest again once it stops";
}

INSTANTIATE_TEST_SUITE_P(
    FramePace, RestingWaits,
    ::testing::Values(Rest{"off", 0, 0, 10, 0.01, 0}, Rest{"justAfterInput", 0.05f, 0.2f, 0.3, 0.01, 0},
                      Rest{"atRestJustAfterADrawnFrame", 0.05f, 0.2f, 1, 0.01, 0.04},
                      Rest{"atRestNothingDrawnForLong", 0.05f, 0.2f, 2, 1, 0.05},
                      Rest{"calmJustAfterADrawnFrame", 0.05f, 0.2f, 5, 0.05, 0.15},
                      Rest{"calmNothingDrawnForLong", 0.05f, 0.2f, 60, 30, 0.2},
                      Rest{"calmWithoutACalmerPace", 0.05f, 0, 5, 0.01, 0.04},
                      Rest{"calmWhileSomethingMovesByTheFrame", 0.05f, 0.2f, 5, 0.05, 0, true}),
    [](const auto& info) { return std::string(info.param.what); });

// A delayed step that goes a step a frame (a loading bar) would fill slower if the loop rested: the loop
// keeps its full pace while it waits for frames, and rests again once it is done.
struct FrameByFrame : Behaviour {
    int steps = 0;
    Task fill(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++steps;
            co_await nextFrame();
        }
    }
};

TEST(FramePaceTest, aStepWaitingForTheNextFrameKeepsTheFullPace) {
    Clocked clock(0.05f, 0.2f);
    FramePace::noteActivity();
    FramePace::noteDrawn();
    Clocked::pass(10);  // long at rest
    Engine engine;
    FrameByFrame* bar = engine.scene().createObject("bar")->addComponent<FrameByFrame>();
    engine.step(1.0f / 60);
    FramePace::restingWait();
    bar->startCoroutine(bar->fill(3));
    std::string paced;  // per frame: F at the full pace, r resting
    for (int i = 0; i < 6; ++i) {
        engine.step(1.0f / 60);
        paced += FramePace::restingWait() == 0 ? 'F' : 'r';
    }
    EXPECT_EQ(bar->steps, 3);
    EXPECT_TRUE(paced == "FFrrrr" || paced == "FFFrrr") << paced;
}

}  // namespace
