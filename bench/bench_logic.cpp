#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <sstream>
#include <thread>

#include "engine/automation/AppRuntime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlOffscreen.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/content/ContentLoader.h"
#include "game/content/GameContent.h"
#include "game/core/Until.h"
#include "game/field/OdatControll.h"
#include "game/hub/GameManagerControll.h"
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
        void* frames[16];
        int k = backtrace(frames, 16);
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

// The farm scene headless in a data folder of its own, straight onto the farm (the game itself opens on
// its loading scene and menu).
struct BenchFarm {
    fs::path dir;
    std::ostringstream log;
    AppRuntime runtime;

    explicit BenchFarm(const char* name)
        : dir(fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()))),
          runtime(
              options(dir), [](SceneManager& s, const AppOptions& o) { return lm::registerGameScenes(s, o); },
              log) {}
    ~BenchFarm() {
        runtime.stop();
        fs::remove_all(dir);
    }
    static AppOptions options(const fs::path& dir) {
        AppOptions o;
        o.dataDir = dir.string();
        o.clock = "2026-06-10T09:00:00";
        o.contentDir = lm::defaultContentDir();
        o.scene = lm::GamePlayScene::name;
        return o;
    }
    void steps(int frames) {
        for (int i = 0; i < frames; ++i) runtime.step(1.0f / 60);
    }
};

// A player past the tutorial at a high level with every locked plot of the three groups opened.
void pastTheTutorial(KeyValueStore& store) {
    store.setInt("TutCompletd", 1);
    store.setInt("firstApp0", 1);
    store.setInt("huongdan", 1);
    store.setInt("level", 40);
    store.setInt("daygame62026", 10);
    for (const char* group : {"Odat dat", "Odat dat 1", "Odat dat 2"})
        store.setInt(std::string(group) + "slodatkhoa", 100);
}

// Plants every empty plot; counts the plots and the ones growing.
void plantEveryPlot(Scene& scene, int& plots, int& planted) {
    if (auto* prefs = lm::PlayerPrefsController::instance.get()) prefs->addCoin(1000000);
    scene.forEach([&](GameObject& g) {
        auto* plot = g.getComponent<lm::OdatControll>();
        if (!plot) return;
        ++plots;
        if (plot->ttodat == lm::Ttodat::null) plot->trongcay(0);
        planted += plot->ttodat != lm::Ttodat::null;
    });
}

// Times one frame at a time in steady state and counts its allocations (LARK_TRACE_ALLOC=1 prints where
// the first forty of the next 1,200 frames are made, LARK_TRACE_ALLOC=N the first N).
void measureFrames(benchmark::State& state, BenchFarm& farm) {
    if (const char* trace = std::getenv("LARK_TRACE_ALLOC")) {
        int n = std::atoi(trace);
        traceNext = n > 1 ? n : 40;
        for (int i = 0; i < 1200 && traceNext > 0; ++i) farm.runtime.step(1.0f / 60);
        traceNext = 0;
    }
    long before = allocations.load();
    long frames = 0, allocating = 0;
    for (auto _ : state) {
        long at = allocations.load(std::memory_order_relaxed);
        farm.runtime.step(1.0f / 60);
        allocating += allocations.load(std::memory_order_relaxed) != at;
        ++frames;
    }
    double n = frames ? static_cast<double>(frames) : 1;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / n;
    // the share of frames that allocate at all: events (a crop's next stage) rather than every frame
    state.counters["allocating_frames"] = static_cast<double>(allocating) / n;
}

// The real farm scene headless, past its start curtain, with every plot of the three groups opened and
// planted: one frame of logic and physics, and the allocations it makes in steady state.
void farmLogicFrame(benchmark::State& state) {
    BenchFarm farm("lark-bench-logic");
    std::string error;
    if (!farm.runtime.start(error)) return state.SkipWithError(error.c_str());
    if (KeyValueStore* store = farm.runtime.engine().store()) {
        pastTheTutorial(*store);
        store->commit();
    }
    if (!farm.runtime.restart(error)) return state.SkipWithError(error.c_str());
    farm.steps(120);
    int plots = 0, planted = 0;
    plantEveryPlot(farm.runtime.engine().scene(), plots, planted);
    farm.steps(120);
    measureFrames(state, farm);
    state.counters["plots"] = plots;
    state.counters["plots_growing"] = planted;
}
BENCHMARK(farmLogicFrame)->Unit(benchmark::kMicrosecond);

// Every building of the shop on usable cells spread over the grid: factories with full queues, pens with
// their animals fed and producing, the well; and a pet. Counts what it placed.
void placeEveryBuilding(const lm::GameContent& content, lm::PlayerPrefsController& prefs, int& placed,
                        int& factories, int& pens) {
    std::vector<int> cells;
    for (int i = 0; i < static_cast<int>(content.layout.grid.size()); ++i)
        if (content.layout.grid[i].reserved.empty()) cells.push_back(i);
    int now = lm::Until::timeNow();
    for (std::size_t k = 0; k < content.nhaEntries.size() && !cells.empty(); ++k) {
        const lm::ShopEntry& e = content.nhaEntries[k];
        int cell = cells[(k * cells.size()) / content.nhaEntries.size()];
        prefs.saveObjLuoi(e.tag, static_cast<int>(k), 1, cell);
        ++placed;
        if (const lm::FactoryKind* f = content.factory(e.tag); f && !f->recipes.empty()) {
            prefs.saveIdNhamayLuoi(cell, 0);
            for (int q = 0; q < 4; ++q) prefs.addListVp(e.tag, 0, f->recipes[q % f->recipes.size()].idsp);
            prefs.setTimeStartSanpham(e.tag, 0, now);
            ++factories;
        } else if (e.tag == "chuong") {
            for (int a = 0; a < 8; ++a) {
                prefs.setChoan(cell, a, 1);
                prefs.setTimeStartConvat(cell, a, now);
            }
            ++pens;
        } else if (e.tag == "gieng") {
            prefs.setTimeStarGieng(cell, now);
        }
    }
    prefs.setBuyPets(0);
    prefs.setPets(0);
    prefs.setPetsShow(1);
}

// The fullest farm the game knows: every plot of the three groups planted, every factory kind placed with
// a full queue, every pen with its animals fed and producing, the well, a pet, the balloon on its way and,
// unless left out, the settings dialog open. False (the bench skipped) when it cannot be built.
bool buildMaximalFarm(benchmark::State& state, BenchFarm& farm, bool withDialog = true) {
    const lm::ContentLoadResult& loaded = lm::sharedContent(lm::defaultContentDir());
    if (!loaded.ok()) {
        state.SkipWithError(loaded.error.c_str());
        return false;
    }
    std::string error;
    if (!farm.runtime.start(error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    auto* prefs = lm::PlayerPrefsController::instance.get();
    KeyValueStore* store = farm.runtime.engine().store();
    if (!prefs || !store) {
        state.SkipWithError("no save store");
        return false;
    }
    pastTheTutorial(*store);
    int placed = 0, factories = 0, pens = 0;
    placeEveryBuilding(*loaded.content, *prefs, placed, factories, pens);
    store->commit();
    if (!farm.runtime.restart(error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    farm.steps(120);
    int plots = 0, planted = 0;
    plantEveryPlot(farm.runtime.engine().scene(), plots, planted);
    if (auto* hub = lm::GameManagerControll::instance.get()) {
        hub->sinhKhicau();
        if (withDialog) hub->_showDialog(lm::GamePlayScene::settingsDialog);
    }
    farm.steps(120);
    state.counters["plots_growing"] = planted;
    state.counters["buildings"] = placed;
    state.counters["factories"] = factories;
    state.counters["pens"] = pens;
    return true;
}

// One frame of logic and physics on the maximal farm.
void maximalFarmLogicFrame(benchmark::State& state) {
    BenchFarm farm("lark-bench-maximal");
    if (!buildMaximalFarm(state, farm)) return;
    // LARK_KEEP_FARM=DIR: the farm's save is written to DIR for the window's benches, and nothing is timed.
    if (const char* keep = std::getenv("LARK_KEEP_FARM")) {
        farm.runtime.stop();
        fs::create_directories(keep);
        fs::copy(farm.dir, keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return state.SkipWithError((std::string("farm written to ") + keep).c_str());
    }
    measureFrames(state, farm);
}
BENCHMARK(maximalFarmLogicFrame)->Unit(benchmark::kMicrosecond);

// The played farm left alone as the window runs it, drawn offscreen at 1280 x 720: each frame's logic,
// then its drawing, only where something moved (what the window does; argument 0), or in full
// (argument 1). Counter `drawn`: the share of frames drawn at all; `allocs_per_frame` and
// LARK_TRACE_ALLOC as above (over 60 frames). pace:1 waits out the rest of a 60 Hz frame after each one,
// as the window does: the next frame then starts with the caches others filled meanwhile, which costs
// the window two to three times the frame run back to back (the CPU time leaves the wait out).
// A timed frame on its own, so callgrind can count it alone (--toggle-collect='*playedFrame*').
[[gnu::noinline]] bool playedFrame(BenchFarm& farm, SdlOffscreen& view, Renderer::When when) {
    farm.runtime.step(1.0f / 60);
    return view.draw(farm.runtime.engine().scene(), when);
}

// The maximal farm and an offscreen view of 1280 x 720 on it; null (the bench skipped) when either fails.
std::unique_ptr<SdlOffscreen> playedFarmView(benchmark::State& state, BenchFarm& farm) {
    Screen::setSize(1280, 720);
    if (!buildMaximalFarm(state, farm, false)) return nullptr;
    auto view = std::make_unique<SdlOffscreen>(1280, 720, PictureLibrary::shared());
    if (view->ok()) return view;
    state.SkipWithError(view->error().c_str());
    return nullptr;
}

void playedFarmFrame(benchmark::State& state) {
    BenchFarm farm("lark-bench-played");
    std::unique_ptr<SdlOffscreen> shown = playedFarmView(state, farm);
    if (!shown) return;
    SdlOffscreen& view = *shown;
    bool full = state.range(0) == 1;
    // shop:1, the shop opened by its button, as the busy minute has it half of the time.
    if (state.range(1) == 1) {
        GameObject* button = farm.runtime.engine().scene().find("btnShop");
        Button* b = button ? button->getComponent<Button>() : nullptr;
        if (!b) return state.SkipWithError("no shop button");
        b->click();
        farm.steps(60);
    }
    view.renderer().setPartial(!full);
    Scene& scene = farm.runtime.engine().scene();
    const Renderer::When when = full ? Renderer::When::Always : Renderer::When::Changed;
    for (int i = 0; i < 120; ++i) {
        farm.runtime.step(1.0f / 60);
        view.draw(scene, when);
    }
    if (const char* trace = std::getenv("LARK_TRACE_ALLOC")) {
        int n = std::atoi(trace);
        traceNext = n > 1 ? n : 40;
        for (int i = 0; i < 60 && traceNext > 0; ++i) playedFrame(farm, view, when);
        traceNext = 0;
    }
    long before = allocations.load(), frames = 0, drawn = 0;
    double share = 0, areas = 0;
    const bool paced = state.range(2) == 1;
    auto tick = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (paced) {
            state.PauseTiming();
            tick += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(tick);
            state.ResumeTiming();
        }
        if (playedFrame(farm, view, when)) {
            ++drawn;
            for (const SDL_Rect& r : view.renderer().lastAreas())
                share += double(r.w) * r.h / (1280.0 * 720.0);
            areas += static_cast<double>(view.renderer().lastAreas().size());
        }
        ++frames;
    }
    double n = frames ? static_cast<double>(frames) : 1;
    state.counters["drawn"] = static_cast<double>(drawn) / n;
    // Of the frames drawn: the share of the view drawn again, and in how many rectangles.
    state.counters["view_share"] = drawn ? share / static_cast<double>(drawn) : 0;
    state.counters["areas"] = drawn ? areas / static_cast<double>(drawn) : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / n;
}
BENCHMARK(playedFarmFrame)
    ->ArgsProduct({{0, 1}, {0, 1}, {0}})
    ->Args({0, 0, 1})
    ->Args({1, 0, 1})
    ->ArgNames({"full", "shop", "pace"})
    ->Unit(benchmark::kMicrosecond);

// The played farm's frame drawn in full with every picture made anew, as the first frame at a new zoom
// makes them (the emoji shrunk from their font size, or enlarged past it, and the interface's shapes).
// "zoom" 0: the farm's own view; 1: zoomed in by a third, so most emoji are shown larger than their font
// draws them. Counters: `made` pictures and `made_px` their pixels a frame.
void playedFarmPicturesMade(benchmark::State& state) {
    BenchFarm farm("lark-bench-made");
    std::unique_ptr<SdlOffscreen> shown = playedFarmView(state, farm);
    if (!shown) return;
    SdlOffscreen& view = *shown;
    Camera* cam = Camera::main();
    if (!cam) return state.SkipWithError("no camera on the farm");
    if (state.range(0) == 1) cam->orthographicSize /= 1.5f;
    view.renderer().setPartial(false);
    Scene& scene = farm.runtime.engine().scene();
    for (int i = 0; i < 60; ++i) {
        farm.runtime.step(1.0f / 60);
        view.draw(scene, Renderer::When::Always);
    }
    double made = 0, pixels = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        view.painter().clearCache();
        state.ResumeTiming();
        view.draw(scene, Renderer::When::Always);
        made += view.painter().madeLastFrame();
        pixels += static_cast<double>(view.painter().madePixelsLastFrame());
        ++frames;
    }
    state.counters["made"] = frames ? made / frames : 0;
    state.counters["made_px"] = frames ? pixels / frames : 0;
}
BENCHMARK(playedFarmPicturesMade)->ArgName("zoom")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Taps the shop's button and lets the dialog open; false (the bench skipped) without one.
bool openShop(benchmark::State& state, BenchFarm& farm) {
    GameObject* button = farm.runtime.engine().scene().find("btnShop");
    Button* shop = button ? button->getComponent<Button>() : nullptr;
    if (!shop) {
        state.SkipWithError("no shop button");
        return false;
    }
    shop->click();
    farm.steps(60);
    return true;
}

// The shop's tabs switched on the played farm as the busy minute switches them: each iteration taps the
// next tab and runs the frame, as the window does (the tap and the logic, then drawing what changed). The
// time is that frame's; counters `step_us` (the tap included) and `draw_us` split it.
void shopTabFrame(benchmark::State& state) {
    BenchFarm farm("lark-bench-tabs");
    std::unique_ptr<SdlOffscreen> shown = playedFarmView(state, farm);
    if (!shown) return;
    SdlOffscreen& view = *shown;
    Scene& scene = farm.runtime.engine().scene();
    if (!openShop(state, farm)) return;
    std::vector<Button*> tabs;
    for (int t = 0; t < 6; ++t) {
        GameObject* tab = scene.find("tab" + std::to_string(t));
        Button* b = tab ? tab->getComponent<Button>() : nullptr;
        if (!b) return state.SkipWithError("no shop tab");
        tabs.push_back(b);
    }
    view.renderer().setPartial(true);
    for (int i = 0; i < 30; ++i) {
        farm.runtime.step(1.0f / 60);
        view.draw(scene, Renderer::When::Changed);
    }
    using Clock = std::chrono::steady_clock;
    double stepUs = 0, drawUs = 0;
    long frames = 0;
    size_t next = 1;
    for (auto _ : state) {
        auto t0 = Clock::now();
        tabs[next]->click();
        next = (next + 1) % tabs.size();
        farm.runtime.step(1.0f / 60);
        auto t1 = Clock::now();
        view.draw(scene, Renderer::When::Changed);
        auto t2 = Clock::now();
        stepUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        drawUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
        ++frames;
    }
    double n = frames ? static_cast<double>(frames) : 1;
    state.counters["step_us"] = stepUs / n;
    state.counters["draw_us"] = drawUs / n;
}
BENCHMARK(shopTabFrame)->Unit(benchmark::kMicrosecond);

// The shop's first list dragged on the played farm as the busy minute drags it: the pointer from (900, 400)
// to (300, 400) in 36 frames of whole pixels, the list gliding on for 24 frames, then back; each frame's
// logic run, only the drawing timed, as the window draws (only what changed). "scroll" 0 draws what
// changed as before (most of these frames the whole view); 1 moves the list's kept pixels inside its clip.
// Counters: `scrolled`, the share of frames drawn that way; `view_share`, the share of the view drawn.
void dragShopList(benchmark::State& state) {
    BenchFarm farm("lark-bench-list");
    std::unique_ptr<SdlOffscreen> shown = playedFarmView(state, farm);
    if (!shown) return;
    SdlOffscreen& view = *shown;
    Scene& scene = farm.runtime.engine().scene();
    if (!openShop(state, farm)) return;
    view.renderer().setPartial(true);
    view.renderer().setScrolling(state.range(0) == 1);
    for (int i = 0; i < 30; ++i) {
        farm.runtime.step(1.0f / 60);
        view.draw(scene, Renderer::When::Changed);
    }
    const int moves = 36, glide = 24, leg = moves + 2 + glide;
    int frame = 0;
    long drawn = 0, scrolled = 0;
    double share = 0;
    for (auto _ : state) {
        int k = frame % leg;
        bool back = frame / leg % 2 == 1;
        Vec2 from{900, 400}, to{300, 400};
        if (back) std::swap(from, to);
        ++frame;
        if (k == 0)
            Input::feedPointer(from, true);
        else if (k <= moves)
            Input::feedPointer({std::floor(from.x + (to.x - from.x) * k / moves), from.y}, true);
        else if (k == moves + 1)
            Input::feedPointer(to, false);
        farm.runtime.step(1.0f / 60);
        auto start = std::chrono::steady_clock::now();
        bool drew = view.draw(scene, Renderer::When::Changed);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!drew) continue;
        ++drawn;
        SDL_Point d = view.renderer().lastScroll();
        scrolled += d.x != 0 || d.y != 0;
        for (const SDL_Rect& r : view.renderer().drawnAreas()) share += double(r.w) * r.h / (1280.0 * 720.0);
    }
    state.counters["scrolled"] = drawn ? static_cast<double>(scrolled) / static_cast<double>(drawn) : 0;
    state.counters["view_share"] = drawn ? share / static_cast<double>(drawn) : 0;
}
BENCHMARK(dragShopList)->ArgName("scroll")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A second of the played farm left alone, headless, as the window spends it: calm:0 the loop at 60 steps a
// second with every fifth frame looked at and drawn where it changed (12 a second), calm:1 the loop itself
// at the calm pace, 12 steps of 1/12 s, each looked at. Callgrind counts one second alone with
// --toggle-collect='*restingSecond*'.
[[gnu::noinline]] void restingSecond(BenchFarm& farm, SdlOffscreen& view, bool calm) {
    Scene& scene = farm.runtime.engine().scene();
    for (int i = 0; i < (calm ? 12 : 60); ++i) {
        farm.runtime.step(calm ? 1.0f / 12 : 1.0f / 60);
        if (calm || i % 5 == 4) view.draw(scene, Renderer::When::Changed);
    }
}

void playedFarmRestingSecond(benchmark::State& state) {
    BenchFarm farm("lark-bench-resting");
    std::unique_ptr<SdlOffscreen> shown = playedFarmView(state, farm);
    if (!shown) return;
    SdlOffscreen& view = *shown;
    view.renderer().setPartial(true);
    const bool calm = state.range(0) == 1;
    for (int i = 0; i < 2; ++i) restingSecond(farm, view, calm);
    for (auto _ : state) restingSecond(farm, view, calm);
}
BENCHMARK(playedFarmRestingSecond)->Arg(0)->Arg(1)->ArgName("calm")->Unit(benchmark::kMillisecond);

}  // namespace
