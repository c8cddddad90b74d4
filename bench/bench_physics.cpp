/*
 * Times `fixedStep` on a scene of trigger colliders. The scene is built once, outside the timed
 * loop. Each iteration moves the circles and then runs one step, so the moves count in the
 * measured time.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"

using namespace lark;

namespace {

struct StayCounter : Behaviour {
    // Borrowed from the benchmark function; all counters add to the same long.
    long* stays;
    explicit StayCounter(long* s) : stays(s) {}
    void onTriggerStay(Collider2D&) override { ++*stays; }
    void onTriggerExit(Collider2D&) override {}
};

// One fixed step of a busy farm: 500 plot-sized trigger areas and 20 dragged bodies sweeping across them.
void BM_FixedStep500Areas20Bodies(benchmark::State& state) {
    Engine engine;
    PhysicsModule* physics = PhysicsModule::install(engine);
    long stays = 0;
    std::vector<GameObject*> movers;
    engine.scene().build([&] {
        Scene& s = engine.scene();
        for (int i = 0; i < 500; ++i) {
            GameObject* plot = s.createObject("plot");
            // Rows of 25: i = 27 is column 2, row 1, at (3.6, 1.2).
            plot->transform().setPosition({(i % 25) * 1.8f, (i / 25) * 1.2f, 0});
            plot->addComponent<BoxCollider2D>(Vec2{1.6f, 1.0f}, true);
            plot->addComponent<StayCounter>(&stays);
        }
        for (int i = 0; i < 20; ++i) {
            GameObject* tool = s.createObject("tool");
            tool->addComponent<CircleCollider2D>(0.3f, true);
            tool->addComponent<Rigidbody2D>();
            tool->addComponent<StayCounter>(&stays);
            movers.push_back(tool);
        }
    });
    int step = 0;
    for (auto _ : state) {
        ++step;
        for (size_t i = 0; i < movers.size(); ++i) {
            // Adding i starts each tool at its own phase, so they don't move as one.
            float t = step * 0.02f + i;
            // Keeps x in 4 to 40 and y in 2 to 22, within the grid of plots.
            movers[i]->transform().setPosition(
                {22 + 18 * std::cos(t * 0.3f), 12 + 10 * std::sin(t * 0.5f), 0});
        }
        physics->fixedStep(0.02f);
    }
    // An average, so it doesn't grow with the iteration count.
    state.counters["staysPerStep"] = benchmark::Counter(static_cast<double>(stays) / step);
    state.counters["colliders"] = static_cast<double>(physics->colliderCount());
}
BENCHMARK(BM_FixedStep500Areas20Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace
