#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

using namespace lark;

namespace {

// Each object re-arms a one-second countdown, like every plot and pen of a full farm.
struct Countdown : Behaviour {
    int ticks = 0;
    void start() override { startCoroutine(run()); }
    Task run() {
        while (true) {
            co_await wait(1.0);
            ++ticks;
        }
    }
};

void frameWithDelayedSteps(benchmark::State& state) {
    Engine engine;
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) engine.scene().createObject("plot")->addComponent<Countdown>();
    engine.step(1.0f / 60);
    for (auto _ : state) engine.step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(frameWithDelayedSteps)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
