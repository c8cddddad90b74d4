#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "engine/automation/AppRuntime.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/RenderPath.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlOffscreen.h"
#include "engine/render/SoftBlit.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ContentLoader.h"
#include "game/hub/GameManagerControll.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/GameScenes.h"

using namespace lark;

namespace {

// Pictures like a full farm's: emoji crops and animals, shapes for plots, composites for buildings.
void addPictures(PictureLibrary& lib) {
    const char* emoji[] = {"🌾", "🌽", "🍅", "🥕", "🐔", "🐄", "🐖", "🐑", "🥚", "🌳", "🌻", "🍓"};
    for (int i = 0; i < 12; ++i)
        lib.add("e" + std::to_string(i), nlohmann::json{{"emoji", emoji[i]}, {"size", {0.8, 0.8}}});
    lib.add(
        "plot",
        nlohmann::json::parse(
            R"({"shape":"roundrect","size":[1.6,1.0],"fill":"#8B5A2B","outline":"#5C3A1A","radius":0.15})"));
    lib.add("pond", nlohmann::json::parse(R"({"shape":"ellipse","size":[1.2,0.8],"fill":"#4FC3F7"})"));
    lib.add("barn", nlohmann::json::parse(R"({"size":[2,2],"layers":[
        {"picture":{"shape":"rect","size":[1.6,1.1],"fill":"#C62828"},"offset":[0,-0.4]},
        {"picture":{"shape":"polygon","size":[2,0.9],"fill":"#6D4C41","points":[[-0.5,-0.5],[0.5,-0.5],[0,0.5]]},"offset":[0,0.5]},
        {"picture":"e4","offset":[0,-0.5],"scale":0.6}]})"));
}

// 2,000 sprites over a 1280 x 720 view and 300 interface texts: the busiest farm the game can show.
struct FarmFrame {
    Engine engine;
    PictureLibrary pictures;
    std::vector<Text*> texts;

    FarmFrame() {
        Screen::setSize(1280, 720);
        addPictures(pictures);
        Scene& s = engine.scene();
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> x(-8.5f, 8.5f), y(-4.8f, 4.8f), z(0, 10);
        s.build([&] {
            GameObject* cam = s.createObject("Camera");
            cam->transform().setPosition({0, 0, -40});
            cam->addComponent<Camera>();
            const char* kinds[] = {"plot", "pond", "barn"};
            for (int i = 0; i < 2000; ++i) {
                GameObject* g = s.createObject("sprite");
                g->transform().setPosition({x(rng), y(rng), z(rng)});
                std::string picture = i % 5 == 0 ? kinds[i % 3] : "e" + std::to_string(i % 12);
                g->addComponent<SpriteRenderer>(picture, i % 7 == 0 ? "move" : "Default", i % 4)->size =
                    pictures.nativeSize(picture);
            }
            GameObject* canvas = s.createObject("Canvas");
            canvas->addComponent<Canvas>(Canvas::RenderMode::ScreenSpace);
            RectTransform::of(*canvas);
            for (int i = 0; i < 300; ++i) {
                GameObject* t = s.createObject("label", canvas);
                RectTransform& rt = RectTransform::of(*t);
                rt.setAnchors({0, 0}, {0, 0});
                rt.sizeDelta = {120, 30};
                rt.setAnchoredPosition({70.0f + (i % 10) * 125, 20.0f + (i / 10) * 23});
                Text* text = t->addComponent<Text>(
                    i % 3 == 0 ? "Lúa mì x" + std::to_string(i) : "Gold " + std::to_string(i * 7), 18);
                text->outline = i % 2 == 0;
                texts.push_back(text);
            }
        });
        engine.step(1.0f / 60);
    }
};

// Argument 1 runs the old drawing path (bench/README.md): both paths measured side by side in one run.
struct PathSwitch {
    explicit PathSwitch(const benchmark::State& state) { RenderPath::legacy = state.range(0) == 1; }
    ~PathSwitch() { RenderPath::legacy = false; }
};

void drawFarmFrame(benchmark::State& state) {
    PathSwitch path(state);
    FarmFrame farm;
    SdlOffscreen view(1280, 720, farm.pictures);
    view.draw(farm.engine.scene());
    for (auto _ : state) {
        view.draw(farm.engine.scene());
        benchmark::DoNotOptimize(view.surface()->pixels);
    }
    // LARK_BENCH_PNG=DIR keeps the frame as DIR/drawFarmFrame-legacyN.png, to compare the paths' pixels.
    if (const char* dir = std::getenv("LARK_BENCH_PNG")) {
        std::string error;
        view.savePng(std::string(dir) + "/drawFarmFrame-legacy" + std::to_string(state.range(0)) + ".png",
                     error);
    }
    state.counters["sprites"] = view.renderer().stats().sprites;
    state.counters["graphics"] = view.renderer().stats().graphics;
    state.counters["textures"] = static_cast<double>(view.painter().cachedTextures());
    // What the last frame drew: its steps, those wholly hidden under opaque ones, and the pieces drawn of
    // those partly hidden.
    state.counters["steps"] = view.painter().batchStats().steps;
    state.counters["hidden"] = view.painter().batchStats().skipped;
    state.counters["pieces"] = view.painter().batchStats().pieces;
    // Of the copies and pieces drawn, those blended by our own blitter rather than SDL's.
    state.counters["blended"] = view.painter().batchStats().blended;
}
BENCHMARK(drawFarmFrame)->ArgName("legacy")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The frame the window skips: nothing changed since the last one drawn, so only the comparison runs.
void drawFarmFrameUnchanged(benchmark::State& state) {
    FarmFrame farm;
    SdlOffscreen view(1280, 720, farm.pictures);
    view.draw(farm.engine.scene());
    for (auto _ : state) benchmark::DoNotOptimize(view.draw(farm.engine.scene(), Renderer::When::Changed));
}
BENCHMARK(drawFarmFrameUnchanged)->Unit(benchmark::kMillisecond);

// The same frame while 30 of the texts change every frame (counters, timers): their lines are drawn anew.
void drawFarmFrameWithChangingTexts(benchmark::State& state) {
    PathSwitch path(state);
    FarmFrame farm;
    SdlOffscreen view(1280, 720, farm.pictures);
    view.draw(farm.engine.scene());
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        for (int i = 0; i < 30; ++i) farm.texts[i * 10]->setText(std::to_string(tick) + "s");
        view.draw(farm.engine.scene());
        benchmark::DoNotOptimize(view.surface()->pixels);
    }
}
BENCHMARK(drawFarmFrameWithChangingTexts)->ArgName("legacy")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first frame of a view: every picture and text rasterised and uploaded.
void drawFarmFrameCold(benchmark::State& state) {
    PathSwitch path(state);
    FarmFrame farm;
    for (auto _ : state) {
        SdlOffscreen view(1280, 720, farm.pictures);
        view.draw(farm.engine.scene());
        benchmark::DoNotOptimize(view.surface()->pixels);
    }
}
BENCHMARK(drawFarmFrameCold)->ArgName("legacy")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One zoom of the player's across the busy frame: 30 frames from camera size 5 to 2.5, the pictures made
// at size 5 beforehand and at no other size. "steps" 0 makes every picture at every size the zoom passes;
// 1 draws large ones from scale steps meanwhile and makes the last size once the zoom stops. "big" 1 shows
// every sprite three times larger, as buildings are (emoji enlarged past their bitmaps).
void drawFarmFrameZooming(benchmark::State& state) {
    FarmFrame farm;
    if (state.range(1) == 1)
        farm.engine.scene().forEach([](GameObject& g) {
            if (auto* sprite = g.getComponent<SpriteRenderer>(); sprite && sprite->size)
                sprite->size = *sprite->size * 3;
        });
    SdlOffscreen view(1280, 720, farm.pictures);
    view.painter().setScaleSteps(state.range(0) == 1);
    Camera* cam = Camera::main();
    for (auto _ : state) {
        state.PauseTiming();
        view.painter().clearCache();
        cam->orthographicSize = 5;
        view.draw(farm.engine.scene());
        state.ResumeTiming();
        for (int i = 1; i <= 30; ++i) {
            cam->orthographicSize = 5 - 2.5f * i / 30;
            view.draw(farm.engine.scene(), Renderer::When::Changed);
        }
        view.draw(farm.engine.scene(), Renderer::When::Changed);
        benchmark::DoNotOptimize(view.surface()->pixels);
    }
    state.counters["textures"] = static_cast<double>(view.painter().cachedTextures());
}
BENCHMARK(drawFarmFrameZooming)
    ->ArgNames({"steps", "big"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The growth effect on the played farm: 40 sparkles of one size (1.56 units at the farm's 72 pixels a unit)
// over the 40 plots (8 x 5, an area of 672 x 464), turned together a degree a frame, drawn within the
// view's changed areas over the ground (the window merges them into 8 at most: here 2 x 4 across the
// plots). "kept" 0 leaves each turned copy to SDL, which turns the picture afresh for every copy and every
// area it meets; 1 turns it once for all of them. "turning" 0 holds the angle from frame to frame.
void drawTurnedSparkles(benchmark::State& state) {
    Screen::setSize(1280, 720);
    PictureLibrary lib;
    lib.add("sparkle", nlohmann::json{{"emoji", "✨"}, {"size", {1.2, 1.2}}});
    SdlOffscreen view(1280, 720, lib);
    SdlPainter& painter = view.painter();
    painter.setKeepTurned(state.range(0) == 1);
    const Picture& sparkle = lib.get("sparkle");
    const int x0 = 304, y0 = 128;
    std::vector<SDL_Rect> areas;
    for (int i = 0; i < 8; ++i) areas.push_back({x0 + (i % 2) * 336, y0 + (i / 2) * 116, 336, 116});
    float angle = 0;
    auto frame = [&] {
        if (state.range(1) == 1) angle += 1;
        painter.setAreas(&areas);
        painter.beginBatch();
        for (const SDL_Rect& a : areas)
            painter.fillRect(SDL_FRect{static_cast<float>(a.x), static_cast<float>(a.y),
                                       static_cast<float>(a.w), static_cast<float>(a.h)},
                             {0.44f, 0.66f, 0.29f, 1});
        for (int i = 0; i < 40; ++i) {
            Placement at{x0 + 42 + (i % 8) * 84.0f, y0 + 46 + (i / 8) * 93.0f, 112, 112, angle + 10};
            painter.drawPicture(sparkle, at, {1, 1, 1, 1});
        }
        painter.endBatch();
        painter.setAreas(nullptr);
        SDL_RenderFlush(painter.renderer());
        painter.endFrame();
    };
    frame();
    int turned = 0;
    for (auto _ : state) {
        frame();
        turned += painter.turnedLastFrame();
        benchmark::DoNotOptimize(view.surface()->pixels);
    }
    // Turned pictures made per frame, and turned copies blended from them in the last frame.
    state.counters["made"] = static_cast<double>(turned) / static_cast<double>(state.iterations());
    state.counters["from_kept"] = painter.batchStats().turned;
}
BENCHMARK(drawTurnedSparkles)
    ->ArgNames({"kept", "turning"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The played farm (FARM=DIR: its save, bench/README.md) run headless at 1280 x 720 on a copy of its save
// (removed once the runtime has stopped), drawn into a view that draws only what changed, as the window's.
struct PlayedFarm {
    std::filesystem::path dir;
    std::ostringstream log;
    std::unique_ptr<AppRuntime> runtime;
    std::unique_ptr<SdlOffscreen> view;
    std::string error;  // why it did not start

    explicit PlayedFarm(const char* what) {
        namespace fs = std::filesystem;
        const char* farmDir = std::getenv("FARM");
        if (!farmDir) {
            error = "FARM=DIR names the played farm's save (bench/README.md)";
            return;
        }
        dir = fs::temp_directory_path() /
              ("lark-bench-" + std::string(what) + "-" + std::to_string(::getpid()));
        std::error_code copied;
        fs::copy(farmDir, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, copied);
        if (copied) {
            error = "cannot copy the farm: " + copied.message();
            return;
        }
        Screen::setSize(1280, 720);
        AppOptions options;
        options.dataDir = dir.string();
        options.clock = "2026-06-10T09:00:05";
        options.contentDir = lm::defaultContentDir();
        options.scene = lm::GamePlayScene::name;
        runtime = std::make_unique<AppRuntime>(
            options, [](SceneManager& s, const AppOptions& o) { return lm::registerGameScenes(s, o); }, log);
        if (!runtime->start(error)) return;
        view = std::make_unique<SdlOffscreen>(1280, 720, PictureLibrary::shared());
        if (!view->ok()) {
            error = view->error();
            return;
        }
        view->renderer().setPartial(true);
        // The farm settled: the curtain gone, the first pictures made.
        for (int i = 0; i < 120; ++i) {
            runtime->step(1.0f / 60);
            view->draw(scene(), Renderer::When::Changed);
        }
    }
    ~PlayedFarm() {
        view.reset();
        if (runtime) runtime->stop();
        std::error_code ignored;
        if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
    }
    Scene& scene() { return runtime->engine().scene(); }
    // The share of the view the last draw drew.
    double drawnShare() const {
        double share = 0;
        for (const SDL_Rect& r : view->renderer().drawnAreas()) share += double(r.w) * r.h / (1280.0 * 720.0);
        return share;
    }
};

// The played farm panned as the busy minute's drags pan it: the pointer from (900, 450) to (450, 350) in
// 48 frames and back, the camera following it, each frame's logic run, only the drawing timed. "scroll" 0
// draws each pan frame in full; 1 moves the kept pixels and draws only what came in and what did not move
// with them. Counters: `scrolled`, the share of frames drawn that way; `view_share`, the share of the view
// drawn a frame.
void panPlayedFarm(benchmark::State& state) {
    PlayedFarm farm("pan");
    if (!farm.error.empty()) return state.SkipWithError(farm.error.c_str());
    SdlOffscreen& view = *farm.view;
    view.renderer().setScrolling(state.range(0) == 1);
    Camera* cam = Camera::main();
    if (!cam) return state.SkipWithError("no camera on the farm");
    const Vec2 from{900, 450}, to{450, 350};
    const int steps = 48;
    int frame = 0;
    long drawn = 0, scrolled = 0;
    double share = 0;
    auto pointer = [&](int f) {
        int k = f % (2 * steps), i = k < steps ? k : 2 * steps - k;
        Vec2 p = from + (to - from) * (static_cast<float>(i) / steps);
        return Vec2{std::floor(p.x), std::floor(p.y)};
    };
    for (auto _ : state) {
        Vec2 last = pointer(frame), now = pointer(++frame);
        Vec2 delta = cam->screenToWorld(last) - cam->screenToWorld(now);
        Vec3 at = cam->transform().position();
        cam->transform().setPosition({at.x + delta.x, at.y + delta.y, at.z});
        farm.runtime->step(1.0f / 60);
        auto start = std::chrono::steady_clock::now();
        bool drew = view.draw(farm.scene(), Renderer::When::Changed);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!drew) continue;
        ++drawn;
        SDL_Point d = view.renderer().lastScroll();
        scrolled += d.x != 0 || d.y != 0;
        share += farm.drawnShare();
    }
    state.counters["scrolled"] = drawn ? static_cast<double>(scrolled) / static_cast<double>(drawn) : 0;
    state.counters["view_share"] = drawn ? share / static_cast<double>(drawn) : 0;
}
BENCHMARK(panPlayedFarm)->ArgName("scroll")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The played farm as crops reach a stage: every second the growth effect starts on three plots at once
// (its sparkles come, turn and go 1.5 s later), the farm's animals and balloon moving beside, each frame's
// logic run, only the drawing timed, 600 frames (ten seconds) a run so both see the same frames. "align" 0
// draws a frame whose steps came or went in full, as before; 1 lines the two frames' steps up and draws only
// round what came, went or changed. Counters, over the frames in which pictures or texts came or went:
// `came_went`, their share of the drawn frames; `came_ms` and `went_ms`, the drawing of those where more
// came and of those where more went; `their_full`, the share of them drawn in full; and `view_share`, the
// share of the view drawn a frame (all frames).
void sparklesOnPlayedFarm(benchmark::State& state) {
    PlayedFarm farm("sparkles");
    if (!farm.error.empty()) return state.SkipWithError(farm.error.c_str());
    SdlOffscreen& view = *farm.view;
    view.renderer().setAligning(state.range(0) == 1);
    Camera* cam = Camera::main();
    auto* hub = lm::GameManagerControll::instance.get();
    if (!cam || !hub) return state.SkipWithError("no camera or farm");
    // Plots over the middle of the view, a row of them a second.
    const Vec2 places[] = {{420, 300}, {520, 340}, {620, 380}, {700, 260}, {800, 300},
                           {900, 340}, {480, 460}, {580, 500}, {680, 540}};
    int frame = 0, shown = -1;
    long drawn = 0, came = 0, went = 0, full = 0;
    double share = 0, cameTook = 0, wentTook = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0)
            for (int k = 0; k < 3; ++k) {
                Vec2 at = cam->screenToWorld(places[(frame / 60 * 3 + k) % 9]);
                hub->playEff(0, {at.x, at.y, 0});
            }
        farm.runtime->step(1.0f / 60);
        auto start = std::chrono::steady_clock::now();
        bool drew = view.draw(farm.scene(), Renderer::When::Changed);
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        if (!drew) continue;
        ++drawn;
        share += farm.drawnShare();
        const Renderer::Stats& stats = view.renderer().stats();
        const int now = stats.sprites + stats.graphics;
        if (now == shown) continue;
        (now > shown ? came : went) += 1;
        (now > shown ? cameTook : wentTook) += took;
        shown = now;
        const auto& areas = view.renderer().lastAreas();
        full += areas.size() == 1 && areas[0].w == 1280 && areas[0].h == 720;
    }
    auto per = [](double a, long b) { return b ? a / static_cast<double>(b) : 0; };
    state.counters["came_went"] = per(static_cast<double>(came + went), drawn);
    state.counters["came_ms"] = per(cameTook * 1000, came);
    state.counters["went_ms"] = per(wentTook * 1000, went);
    state.counters["their_full"] = per(static_cast<double>(full), came + went);
    state.counters["view_share"] = per(share, drawn);
}
BENCHMARK(sparklesOnPlayedFarm)
    ->ArgName("align")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Our blend alone, eight pixels at a time (wide:1, where the processor has AVX2) or four: 200 copies of a
// 96 x 96 picture of see-through, opaque and empty runs over a 1280 x 720 target, plain (tint:0) or
// tinted (tint:1). Counter `pixels`: pixels blended a second.
void softBlend(benchmark::State& state) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 96, 96, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!picture || !target) return state.SkipWithError("no memory for the surfaces");
    std::mt19937 rng(5);
    auto* px = static_cast<Uint32*>(picture->pixels);
    for (int i = 0; i < 96 * 96; ++i) {
        Uint32 p = rng();
        int run = (i % 96) / 12;
        px[i] = run % 3 == 0 ? p & 0x00ffffffu : run % 3 == 1 ? p | 0xff000000u : p;
    }
    bool was = SoftBlit::useWide(state.range(0) == 1);
    SDL_Color mods = state.range(1) == 1 ? SDL_Color{0, 0, 0, 200} : SDL_Color{255, 255, 255, 255};
    SoftBlit::Kind kind = SoftBlit::kind(target->format->format, mods);
    const SDL_Rect clip{0, 0, target->w, target->h};
    for (auto _ : state)
        for (int i = 0; i < 200; ++i)
            SoftBlit::blendClipped(picture, (i * 97) % 1200, (i * 53) % 640, target, clip, mods, kind);
    state.counters["pixels"] = benchmark::Counter(200.0 * 96 * 96 * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
    SoftBlit::useWide(was);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(target);
}
BENCHMARK(softBlend)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"wide", "tint"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
