#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/store/MemoryStore.h"
#include "game/content/ContentLoadResult.h"
#include "game/core/Until.h"
#include "game/production/NhamayControll.h"
#include "game/save/PlayerPrefsController.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/ProductionScene.h"

using namespace lark;

namespace {

// A factory's catch-up walks its queue once, so a queue that ran out a year ago costs what one that ran
// out a second ago costs. Each iteration stores a full queue of four goods that ended `ago` seconds back
// and an empty finished list, then catches it up.
void factoryCatchUp(benchmark::State& state) {
    const int ago = static_cast<int>(state.range(0));
    Engine engine;
    auto store = std::make_unique<MemoryStore>();
    MemoryStore& kv = *store;
    engine.setStore(std::move(store));
    engine.clock().setIso("2026-06-10T09:00:00");
    InputModule::install(engine);
    PhysicsModule::install(engine);
    kv.setInt("TutCompletd", 1);
    kv.setInt("firstApp0", 1);
    kv.setInt("huongdan", 1);
    kv.setInt("level", 20);
    lm::GameOptions options;
    lm::registerGameScenes(engine.scenes(), options);
    if (!engine.loadScene("GamePlay")) {
        state.SkipWithError("no farm scene");
        return;
    }
    engine.step(1.0f / 60);
    const lm::GameContent& content = *lm::sharedContent(options.contentDir).content;
    int shop = -1;
    for (std::size_t i = 0; i < content.nhaEntries.size(); ++i)
        if (content.nhaEntries[i].tag == "nhamay") shop = static_cast<int>(i);
    GameObject* obj = lm::ProductionScene::makeFactory(engine.scene(), content, shop, 0, 1, -0.6f);
    engine.step(1.0f / 60);
    auto* n = obj ? obj->getComponent<lm::NhamayControll>() : nullptr;
    if (!n) {
        state.SkipWithError("no factory");
        return;
    }
    const int goods[] = {18, 33, 34, 35};
    int total = 0;
    for (int g : goods) total += content.DataNongSan[g].timept;
    for (auto _ : state) {
        state.PauseTiming();
        engine.step(1.0f / 60);  // the bubbles the last catch-up replaced go
        for (int k = 0; k < 4; ++k) {
            kv.setInt("listMakenhamay0" + std::to_string(k), goods[k]);
            kv.setInt("thuhoachnhamay0" + std::to_string(k), 0);
        }
        kv.setInt("timestartspnhamay0", lm::Until::timeNow() - total - ago);
        state.ResumeTiming();
        n->loadListMake();
        benchmark::DoNotOptimize(n->listMake);
    }
}
BENCHMARK(factoryCatchUp)->Arg(1)->Arg(365 * 86400)->Unit(benchmark::kMicrosecond);

}  // namespace
