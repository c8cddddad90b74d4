/*
 * Steps an Engine by hand and checks when coroutines resume, in which order, and when their frames
 * are freed. Stepper's routines leave their traces in its log, resumedAt and resumedFrame, and the
 * fixture's run() turns seconds into steps of a sixtieth. The count in Guard is shared by the
 * tests, so a frame left alive in one would upset the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"

using namespace lark;

namespace {

// Counts live coroutine locals, to prove stopped frames are freed.
struct Guard {
    static inline int alive = 0;
    Guard() { ++alive; }
    ~Guard() { --alive; }
};

struct Stepper : Behaviour {
    std::vector<std::string> log;
    // -1 means not resumed yet, which the tests tell apart from any real time by asking for 0 or
    // more.
    double resumedAt = -1;
    std::uint64_t resumedFrame = 0;

    Task waitOnce(double s) {
        co_await wait(s);
        resumedAt = Time::time();
        resumedFrame = Time::frameCount();
    }
    Task child() {
        log.push_back("child:begin");
        co_await wait(0.5);
        log.push_back("child:end");
    }
    Task parentAwaitingChild() {
        log.push_back("parent:begin");
        co_await child();
        log.push_back("parent:after-child");
    }
    Task starter() {
        co_await nextFrame();
        log.push_back("starter");
        startCoroutine(waitOnce(0.25));
    }
    Task forever() {
        Guard g;
        while (true) co_await wait(1.0);
    }
    // Each round starts its successor while more than one is left: rearming(3) ticks after 1, 2
    // and 3 seconds and then starts nothing.
    Task rearming(int left) {
        co_await wait(1.0);
        log.push_back("tick");
        if (left > 1) startCoroutine(rearming(left - 1));
    }
    Task stopsItsOwnObject() {
        Guard g;
        co_await wait(0.1);
        // The routine is still running here, so its frame cannot go yet. The code up to the next
        // co_await is carried out, and there it ends.
        gameObject()->setActive(false);
        log.push_back("after-deactivate");
        co_await wait(0.1);
        log.push_back("never");
    }
};

struct Coroutines : ::testing::Test {
    Engine engine;
    GameObject* obj = engine.scene().createObject("obj");
    Stepper* s = obj->addComponent<Stepper>();
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.6 s gives 36 frames.
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) engine.step(1.0f / 60);
    }
};

TEST_F(Coroutines, waitResumesOnFirstFrameAtOrAfterTheDelay) {
    // 0.02 s falls between frames and must resume on the second, at about 0.033 s; 2.0 / 60 ends
    // right on a frame and must not slip to a third.
    for (double delay : {1.0, 0.5, 0.02, 2.0 / 60}) {
        engine.step(1.0f / 60);
        double startedAt = Time::time();
        s->resumedAt = -1;
        s->startCoroutine(s->waitOnce(delay));
        run(delay + 0.2);
        ASSERT_GE(s->resumedAt, 0) << delay;
        EXPECT_GE(s->resumedAt + 1e-6, startedAt + delay) << delay;
        EXPECT_LT(s->resumedAt, startedAt + delay + 1.0 / 60 - 1e-6) << delay;
    }
}

TEST_F(Coroutines, zeroWaitStillYieldsAFrame) {
    engine.step(1.0f / 60);
    std::uint64_t frame = Time::frameCount();
    s->startCoroutine(s->waitOnce(0));
    EXPECT_EQ(s->resumedFrame, 0u);
    engine.step(1.0f / 60);
    EXPECT_EQ(s->resumedFrame, frame + 1);
}

TEST_F(Coroutines, awaitedChildRunsInlineAndParentResumesAfterIt) {
    s->startCoroutine(s->parentAwaitingChild());
    // No step has been made yet: starting a routine runs it, and the child it awaits, up to the
    // first wait.
    EXPECT_EQ(s->log, (std::vector<std::string>{"parent:begin", "child:begin"}));
    run(0.6);
    EXPECT_EQ(s->log,
              (std::vector<std::string>{"parent:begin", "child:begin", "child:end", "parent:after-child"}));
    EXPECT_EQ(engine.scheduler().count(), 0u);
}

TEST_F(Coroutines, routineStartedFromARoutineRuns) {
    s->startCoroutine(s->starter());
    run(0.5);
    EXPECT_EQ(s->log, std::vector<std::string>{"starter"});
    // The inner wait begins one frame after the start, so it ends later than 0.25 s.
    EXPECT_GT(s->resumedAt, 0.25);
}

TEST_F(Coroutines, rearmingCountdownTicksOncePerSecond) {
    s->startCoroutine(s->rearming(3));
    run(3.05);
    EXPECT_EQ(s->log.size(), 3u);
    run(2);
    EXPECT_EQ(s->log.size(), 3u);
}

TEST_F(Coroutines, stopCoroutineFreesItsFrame) {
    CoroutineHandle h = s->startCoroutine(s->forever());
    EXPECT_EQ(Guard::alive, 1);
    s->stopCoroutine(h);
    EXPECT_EQ(Guard::alive, 0);
    EXPECT_FALSE(engine.scheduler().isRunning(h));
}

TEST_F(Coroutines, routinesStopWhenObjectIsDeactivatedOrDestroyed) {
    s->startCoroutine(s->forever());
    obj->setActive(false);
    EXPECT_EQ(Guard::alive, 0);
    obj->setActive(true);
    EXPECT_EQ(s->startCoroutine(s->forever()).id != 0, true);
    EXPECT_EQ(Guard::alive, 1);
    destroy(obj);
    // destroy alone is not expected to free the frame; the check comes after the next step.
    engine.step(1.0f / 60);
    EXPECT_EQ(Guard::alive, 0);
    EXPECT_EQ(engine.scheduler().count(), 0u);
}

TEST_F(Coroutines, routineDeactivatingItsOwnObjectEndsAtItsNextWait) {
    s->startCoroutine(s->stopsItsOwnObject());
    run(0.5);
    EXPECT_EQ(s->log, std::vector<std::string>{"after-deactivate"});
    EXPECT_EQ(Guard::alive, 0);
}

TEST_F(Coroutines, inactiveObjectsCannotStartRoutines) {
    obj->setActive(false);
    EXPECT_FALSE(s->startCoroutine(s->forever()));
    EXPECT_EQ(Guard::alive, 0);
}

TEST(Scheduler, manyRoutinesAcrossObjectsAllResume) {
    Engine engine;
    std::vector<Stepper*> steppers;
    for (int i = 0; i < 200; ++i) {
        auto* st = engine.scene().createObject("o")->addComponent<Stepper>();
        st->startCoroutine(st->waitOnce(1.0));
        steppers.push_back(st);
    }
    // Sixty steps make one second. The extra one allows for rounding in the summed float steps.
    for (int i = 0; i < 61; ++i) engine.step(1.0f / 60);
    for (auto* st : steppers) EXPECT_GT(st->resumedAt, 0.99);
}

}  // namespace
