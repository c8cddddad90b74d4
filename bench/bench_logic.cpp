#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <sstream>

#include "engine/automation/AppRuntime.h"
#include "engine/core/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/content/ContentLoader.h"
#include "game/content/GameContent.h"
#include "game/core/GameManagerControll.h"
#include "game/core/Until.h"
#include "game/field/OdatControll.h"
#include "game/save/PlayerPrefsController.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/GameScenes.h"

// Every allocation of the bench process is counted, so a frame's allocations can be read off.
namespace {
std::atomic<long> allocations{0};
std::atomic<int> traceNext{0};
}  // namespace

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (traceNext > 0) {
        --traceNext;
        void* frames[12];
        int k = backtrace(frames, 12);
        backtrace_symbols_fd(frames, k, 2);
        write(2, "----\n", 5);
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace lark;
namespace fs = std::filesystem;

namespace {

// The real farm scene headless, past its start curtain, with every plot of the three groups opened and
// planted: one frame of logic and physics, and the allocations it makes in steady state.
void farmLogicFrame(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("lark-bench-logic-" + std::to_string(::getpid()));
    AppOptions options;
    options.dataDir = dir.string();
    options.clock = "2026-06-10T09:00:00";
    options.contentDir = lm::defaultContentDir();
    // Straight onto the farm: the game itself opens on its loading scene and menu.
    options.scene = lm::GamePlayScene::name;
    std::ostringstream log;
    {
        AppRuntime runtime(
            options, [](SceneManager& s, const AppOptions& o) { return lm::registerGameScenes(s, o); }, log);
        std::string error;
        if (!runtime.start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // A player past the tutorial at a high level with every locked plot of the three groups opened.
        if (KeyValueStore* store = runtime.engine().store()) {
            store->setInt("TutCompletd", 1);
            store->setInt("firstApp0", 1);
            store->setInt("huongdan", 1);
            store->setInt("level", 40);
            store->setInt("daygame62026", 10);
            for (const char* group : {"Odat dat", "Odat dat 1", "Odat dat 2"})
                store->setInt(std::string(group) + "slodatkhoa", 100);
            store->commit();
        }
        if (!runtime.restart(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (int i = 0; i < 120; ++i) runtime.step(1.0f / 60);
        if (auto* prefs = lm::PlayerPrefsController::instance.get()) prefs->addCoin(1000000);
        int planted = 0, plots = 0;
        runtime.engine().scene().forEach([&](GameObject& g) {
            auto* plot = g.getComponent<lm::OdatControll>();
            if (!plot) return;
            ++plots;
            if (plot->ttodat == "null") plot->trongcay(0);
            planted += plot->ttodat != "null";
        });
        for (int i = 0; i < 120; ++i) runtime.step(1.0f / 60);
        if (std::getenv("LARK_TRACE_ALLOC")) {
            traceNext = 40;
            for (int i = 0; i < 1200 && traceNext > 0; ++i) runtime.step(1.0f / 60);
            traceNext = 0;
        }
        long before = allocations.load();
        long frames = 0;
        for (auto _ : state) {
            runtime.step(1.0f / 60);
            ++frames;
        }
        state.counters["plots"] = plots;
        state.counters["plots_growing"] = planted;
        state.counters["allocs_per_frame"] =
            frames ? static_cast<double>(allocations.load() - before) / static_cast<double>(frames) : 0;
        runtime.stop();
    }
    fs::remove_all(dir);
}
BENCHMARK(farmLogicFrame)->Unit(benchmark::kMicrosecond);

// The fullest farm the game knows: every plot of the three groups planted, every factory kind placed with
// a full queue, every pen with its animals fed and producing, the well, a pet, the balloon on its way and
// the settings dialog open. One frame of logic and physics.
void maximalFarmLogicFrame(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("lark-bench-maximal-" + std::to_string(::getpid()));
    AppOptions options;
    options.dataDir = dir.string();
    options.clock = "2026-06-10T09:00:00";
    options.contentDir = lm::defaultContentDir();
    options.scene = lm::GamePlayScene::name;
    std::ostringstream log;
    const lm::ContentLoadResult& loaded = lm::sharedContent(options.contentDir);
    if (!loaded.ok()) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    const lm::GameContent& content = *loaded.content;
    {
        AppRuntime runtime(
            options, [](SceneManager& s, const AppOptions& o) { return lm::registerGameScenes(s, o); }, log);
        std::string error;
        if (!runtime.start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto* prefs = lm::PlayerPrefsController::instance.get();
        KeyValueStore* store = runtime.engine().store();
        if (!prefs || !store) {
            state.SkipWithError("no save store");
            return;
        }
        store->setInt("TutCompletd", 1);
        store->setInt("firstApp0", 1);
        store->setInt("huongdan", 1);
        store->setInt("level", 40);
        store->setInt("daygame62026", 10);
        for (const char* group : {"Odat dat", "Odat dat 1", "Odat dat 2"})
            store->setInt(std::string(group) + "slodatkhoa", 100);
        // Every building of the shop on usable cells spread over the grid.
        std::vector<int> cells;
        for (int i = 0; i < static_cast<int>(content.layout.grid.size()); ++i)
            if (content.layout.grid[i].reserved.empty()) cells.push_back(i);
        int now = lm::Until::timeNow();
        int placed = 0, factories = 0, pens = 0;
        for (std::size_t k = 0; k < content.nhaEntries.size() && !cells.empty(); ++k) {
            const lm::ShopEntry& e = content.nhaEntries[k];
            int cell = cells[(k * cells.size()) / content.nhaEntries.size()];
            prefs->saveObjLuoi(e.tag, static_cast<int>(k), 1, cell);
            ++placed;
            if (const lm::FactoryKind* f = content.factory(e.tag); f && !f->recipes.empty()) {
                prefs->saveIdNhamayLuoi(cell, 0);
                for (int q = 0; q < 4; ++q)
                    prefs->addListVp(e.tag, 0, f->recipes[q % f->recipes.size()].idsp);
                prefs->setTimeStartSanpham(e.tag, 0, now);
                ++factories;
            } else if (e.tag == "chuong") {
                for (int a = 0; a < 8; ++a) {
                    prefs->setChoan(cell, a, 1);
                    prefs->setTimeStartConvat(cell, a, now);
                }
                ++pens;
            } else if (e.tag == "gieng") {
                prefs->setTimeStarGieng(cell, now);
            }
        }
        prefs->setBuyPets(0);
        prefs->setPets(0);
        prefs->setPetsShow(1);
        store->commit();
        if (!runtime.restart(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (int i = 0; i < 120; ++i) runtime.step(1.0f / 60);
        if (auto* p = lm::PlayerPrefsController::instance.get()) p->addCoin(1000000);
        int planted = 0;
        runtime.engine().scene().forEach([&](GameObject& g) {
            auto* plot = g.getComponent<lm::OdatControll>();
            if (plot && plot->ttodat == "null") plot->trongcay(0);
            planted += plot && plot->ttodat != "null";
        });
        if (auto* hub = lm::GameManagerControll::instance.get()) {
            hub->sinhKhicau();
            hub->_showDialog(lm::GamePlayScene::settingsDialog);
        }
        for (int i = 0; i < 120; ++i) runtime.step(1.0f / 60);
        if (std::getenv("LARK_TRACE_ALLOC")) {
            traceNext = 40;
            for (int i = 0; i < 1200 && traceNext > 0; ++i) runtime.step(1.0f / 60);
            traceNext = 0;
        }
        long before = allocations.load();
        long frames = 0;
        for (auto _ : state) {
            runtime.step(1.0f / 60);
            ++frames;
        }
        state.counters["plots_growing"] = planted;
        state.counters["buildings"] = placed;
        state.counters["factories"] = factories;
        state.counters["pens"] = pens;
        state.counters["allocs_per_frame"] =
            frames ? static_cast<double>(allocations.load() - before) / static_cast<double>(frames) : 0;
        runtime.stop();
    }
    fs::remove_all(dir);
}
BENCHMARK(maximalFarmLogicFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
