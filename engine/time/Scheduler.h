#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/time/Coroutine.h"

namespace lark {

class Behaviour;

struct Routine {
    std::uint64_t id = 0;
    Behaviour* owner = nullptr;
    Task root;
    std::coroutine_handle<> leaf;  // the frame suspended at the innermost wait
    enum class Wake { None, Time, Frame } wake = Wake::None;
    double wakeTime = 0;
    std::uint64_t armedFrame = 0;
    bool running = false;
    bool stopped = false;
};

// Runs delayed steps: resumes each one whose wait is over, between the frame's update and tweens.
class Scheduler {
public:
    ~Scheduler();
    CoroutineHandle start(Behaviour* owner, Task task);
    void stop(CoroutineHandle handle);
    void stopAllFor(const Behaviour* owner);
    bool isRunning(CoroutineHandle handle) const;
    void runDue(double now, std::uint64_t frame);
    std::size_t count() const;

    // Used by the awaiters: the routine being resumed right now.
    static Routine* current();
    void arm(std::coroutine_handle<> leaf, Routine::Wake wake, double seconds);

    void setClock(double now, std::uint64_t frame) {
        now_ = now;
        frame_ = frame;
    }

private:
    void resume(Routine& r);
    void sweep();
    std::vector<std::unique_ptr<Routine>> routines_;
    std::uint64_t lastId_ = 0;
    double now_ = 0;
    std::uint64_t frame_ = 0;
    bool running_ = false;
};

}  // namespace lark
