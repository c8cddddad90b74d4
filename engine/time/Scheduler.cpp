/*
 * Delayed steps run as coroutines that are resumed from a list of routines. Starting one runs it
 * at once up to its first wait, whose awaiter uses arm to record the innermost suspended frame and
 * the wake condition on the thread's current routine; runDue later resumes those that are due.
 * Finished or stopped routines are only marked, and sweep frees them when no runDue pass is
 * walking the list.
 */
#include "engine/time/Scheduler.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/time/FramePace.h"

namespace lark {

namespace {
thread_local Routine* currentRoutine = nullptr;
constexpr double timeEpsilon = 1e-6;  // 60 frames of 1/60 s must count as one second
}  // namespace

// A child task that ends hands control straight to the coroutine awaiting it, within the same
// resume, so no frame is lost between them. A root has no continuation: control returns to
// Scheduler::resume, which sees it done and marks the routine stopped.
std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
    h.promise().done = true;
    if (h.promise().continuation) return h.promise().continuation;
    if (currentRoutine) currentRoutine->wake = Routine::Wake::None;
    return std::noop_coroutine();
}

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
    if (Engine* e = Engine::instance()) e->scheduler().arm(h, Routine::Wake::Time, seconds);
}

void WaitFrame::await_suspend(std::coroutine_handle<> h) const {
    // a step a frame: a loop at rest would slow it down
    FramePace::noteFramePaced();
    if (Engine* e = Engine::instance()) e->scheduler().arm(h, Routine::Wake::Frame, 0);
}

Routine* Scheduler::current() {
    return currentRoutine;
}

Scheduler::~Scheduler() {
    routines_.clear();
}

void Scheduler::arm(std::coroutine_handle<> leaf, Routine::Wake wake, double seconds) {
    Routine* r = currentRoutine;
    if (!r) return;
    r->leaf = leaf;
    r->wake = wake;
    r->wakeTime = now_ + seconds;
    r->armedFrame = frame_;
}

void Scheduler::resume(Routine& r) {
    // A routine may start another while it runs, so the outer one is put back for its own next
    // wait to arm.
    Routine* outer = currentRoutine;
    currentRoutine = &r;
    r.running = true;
    r.wake = Routine::Wake::None;
    std::coroutine_handle<> leaf = r.leaf;
    // Cleared before resuming because the next wait writes its own handle here; if none does, leaf
    // stays empty and runDue passes this routine by.
    r.leaf = {};
    leaf.resume();
    r.running = false;
    currentRoutine = outer;
    if (r.root.done()) r.stopped = true;
}

CoroutineHandle Scheduler::start(Behaviour* owner, Task task) {
    if (!task.valid() || task.done()) return {};
    auto r = std::make_unique<Routine>();
    r->id = ++lastId_;
    r->owner = owner;
    r->leaf = task.handle();
    r->root = std::move(task);
    Routine& ref = *r;
    routines_.push_back(std::move(r));
    resume(ref);
    // The id is copied before the sweep, which frees the routine if its task ended without
    // waiting.
    CoroutineHandle h{ref.id};
    if (!running_) sweep();
    return h;
}

void Scheduler::stop(CoroutineHandle handle) {
    for (auto& r : routines_)
        if (r->id == handle.id) r->stopped = true;
    if (!running_) sweep();
}

void Scheduler::stopAllFor(const Behaviour* owner) {
    for (auto& r : routines_)
        if (r->owner == owner) r->stopped = true;
    if (!running_) sweep();
}

bool Scheduler::isRunning(CoroutineHandle handle) const {
    for (auto& r : routines_)
        if (r->id == handle.id) return !r->stopped;
    return false;
}

std::size_t Scheduler::count() const {
    return std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return !r->stopped; });
}

void Scheduler::runDue(double now, std::uint64_t frame) {
    setClock(now, frame);
    running_ = true;
    // Routines started during this pass are appended and were already run up to their first wait.
    for (size_t i = 0; i < routines_.size(); ++i) {
        Routine& r = *routines_[i];
        // A wait armed in frame 10 is skipped while the frame is still 10, so even a wait of 0
        // seconds goes on in frame 11 at the earliest.
        if (r.stopped || r.running || !r.leaf || r.armedFrame >= frame) continue;
        bool due = (r.wake == Routine::Wake::Frame) ||
                   (r.wake == Routine::Wake::Time && now + timeEpsilon >= r.wakeTime);
        if (due) resume(r);
    }
    running_ = false;
    sweep();
}

void Scheduler::sweep() {
    // A routine stopped from inside itself is freed only once it has suspended.
    std::vector<std::unique_ptr<Routine>> doomed;
    auto keep = std::stable_partition(routines_.begin(), routines_.end(),
                                      [](auto& r) { return !r->stopped || r->running; });
    for (auto it = keep; it != routines_.end(); ++it) doomed.push_back(std::move(*it));
    routines_.erase(keep, routines_.end());
    doomed.clear();  // frames are destroyed here, after the list is consistent again
}

}  // namespace lark
