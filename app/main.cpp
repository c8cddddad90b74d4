// The desktop game and its automation and screenshot modes.
#include <SDL.h>
#include <signal.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/audio/ClipBank.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/automation/AppOptions.h"
#include "engine/automation/AppRuntime.h"
#include "engine/automation/AutomationSession.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderPath.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/WindowPlace.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreBackup.h"
#include "engine/time/FramePace.h"
#include "game/content/ContentLoader.h"
#include "game/scenes/GameScenes.h"

using namespace lark;

namespace {

std::string registerScenes(SceneManager& scenes, const AppOptions& options) {
    return lm::registerGameScenes(scenes, options);
}

// An unpacked game carries its data beside the program (Windows), an installed one in share/ beside
// bin/; a build from the source tree reads the tree's folder.
std::string contentFolder() {
    for (std::string place : {"content", "../share/larkmeadow/content"})
        if (!besideProgram(place + "/pictures.json").empty()) return besideProgram(place);
    return lm::defaultContentDir();
}

const auto processStart = std::chrono::steady_clock::now();

double msSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart).count();
}

int runAutomation(const AppOptions& options) {
    AppRuntime runtime(options, registerScenes);
    std::string error;
    if (!runtime.start(error)) {
        std::cout << nlohmann::json{{"error", "start: " + error}}.dump() << std::endl;
        return 1;
    }
    // Answers own standard output: anything else written there would break a script's reading.
    std::ostream answers(std::cout.rdbuf());
    std::cout.rdbuf(std::cerr.rdbuf());
    AutomationSession session(runtime);
    int status = session.run(std::cin, answers);
    std::cout.rdbuf(answers.rdbuf());
    return status;
}

int runScreenshot(const AppOptions& options) {
    AppRuntime runtime(options, registerScenes);
    std::string error;
    if (!runtime.start(error)) {
        std::cerr << "larkmeadow: " << error << '\n';
        return 1;
    }
    int frames = std::max(1, options.frames);
    for (int i = 0; i < frames; ++i) runtime.step(AutomationSession::frameSeconds);
    if (!runtime.drawOffscreen(error)) {
        std::cerr << "larkmeadow: " << error << '\n';
        return 1;
    }
    if (options.dev) std::cerr << "first frame after " << msSinceStart() << " ms (offscreen)\n";
    if (!runtime.saveOffscreen(options.screenshot, error)) {
        std::cerr << "larkmeadow: " << error << '\n';
        return 1;
    }
    return 0;
}

// --export FILE: the farm as one file another computer can import.
int runExport(const AppOptions& options) {
    StoreBackup backups(AppRuntime(options, {}).dataDirectory(), std::cerr);
    std::string why = StoreBackup::checkSave(backups.storePath());
    if (!why.empty()) {
        std::cerr << "larkmeadow: there is no farm to export at " << backups.storePath() << " (" << why
                  << ")\n";
        return 1;
    }
    std::string error;
    if (!StoreBackup::copy(backups.storePath(), options.exportFile, error)) {
        std::cerr << "larkmeadow: the farm was not exported: " << error << '\n';
        return 1;
    }
    std::cout << "larkmeadow: the farm is exported to " << options.exportFile << '\n';
    return 0;
}

// --import FILE: the farm comes from FILE; the one it replaces is kept in backups/.
int runImport(const AppOptions& options) {
    std::string dir = AppRuntime(options, {}).dataDirectory();
    Clock clock;
    if (!options.clock.empty()) clock.setIso(options.clock);
    std::string message;
    bool ok =
        StoreBackup::replaceStore(dir, options.importFile, "before-import", clock.unixSeconds(), message);
    (ok ? std::cout : std::cerr) << "larkmeadow: " << (ok ? "imported; " : "") << message << '\n';
    return ok ? 0 : 1;
}

int runDesktop(const AppOptions& options) {
    auto milestone = [&](const char* what) {
        if (options.dev) std::cerr << "  " << what << " at " << msSinceStart() << " ms\n";
    };
    milestone("main");
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::cerr << "larkmeadow: SDL did not start: " << SDL_GetError() << '\n';
        return 1;
    }
    std::string error;
    // The window opens where the last run left it, unless --window asks for a size.
    const std::string placeFile = AppRuntime(options, {}).dataDirectory() + "/" + WindowPlace::fileName;
    WindowPlace place = WindowPlace::load(placeFile, std::cerr).value_or(WindowPlace{});
    if (options.windowWidth > 0) {
        place = WindowPlace{};
        place.width = options.windowWidth;
        place.height = options.windowHeight;
    }
    std::unique_ptr<SdlWindow> window = SdlWindow::open("Larkmeadow", place, error);
    if (!window) {
        std::cerr << "larkmeadow: " << error
                  << "\n(--screenshot FILE or --automation run without a display)\n";
        SDL_Quit();
        return 1;
    }
    auto keepPlace = [&] { window->place().save(placeFile, std::cerr); };
    auto syncScreen = [&] {
        int w = 0, h = 0;
        window->drawableSize(w, h);
        Screen::setSize(static_cast<float>(w), static_cast<float>(h));
    };
    syncScreen();
    milestone("window open");

    AppRuntime runtime(options, registerScenes);
    if (!runtime.start(error)) {
        std::cerr << "larkmeadow: " << error << '\n';
        return 1;
    }
    milestone("scene built");
    DesktopPlatform platform([&](float x, float y) { return window->toPixels(x, y); },
                             [&] {
                                 int w = 0, h = 0;
                                 window->drawableSize(w, h);
                                 return Vec2{static_cast<float>(w), static_cast<float>(h)};
                             });
    platform.onResize = [&](int w, int h) { Screen::setSize(static_cast<float>(w), static_cast<float>(h)); };
    platform.onExposed = [&] { window->invalidate(); };
    platform.onPause = [&] {
        if (KeyValueStore* s = runtime.engine().store()) s->commit();
        keepPlace();
    };
    platform.onKeyDown = [&](SDL_Keycode key) {
        if (key == SDLK_F11) window->toggleFullscreen();
    };

    std::unique_ptr<SdlAudioOutput> audio;
    std::future<void> clips;
    const double frameMs = 1000.0 / window->refreshRate();
    auto last = std::chrono::steady_clock::now();
    long frame = 0, drawn = 0, scrolled = 0;  // scrolled: drawn by moving the kept pixels (a pan)
    auto lastReport = last;
    Renderer::View lastView{};
    // --dev: each second's frame work is logged for the window's benches: input, step and drawing, then for a
    // frame drawn "d+" and the time it took to hand it to the screen, then "c" and the frame thread's
    // processor time for all of it. Frames over longFrameUs are told apart: input and step, drawing,
    // hand-over (microseconds), pictures made and their pixels, thousandths of the view drawn, processor
    // time.
    std::string workLog, longLog;
    const long longFrameUs = 4000;
    // The frame thread's own processor time: on a loaded machine a frame's wall time also holds the time
    // other programs had the core.
    auto threadCpuUs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
    };
    // Opening the game counts as input: its first seconds (the curtain, the scene settling) run at full pace.
    FramePace::noteActivity();
    while (!platform.quitRequested() && !runtime.engine().quitRequested()) {
        auto frameStart = std::chrono::steady_clock::now();
        long cpuStart = options.dev ? threadCpuUs() : 0;
        platform.pump();
        syncScreen();
        // A long stall (a dragged window, a debugger) must not turn into one giant step.
        float dt = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        dt = std::clamp(frame == 0 ? 1.0f / 60.0f : dt, 0.0f, 0.1f);
        runtime.step(dt);
        auto steppedAt = std::chrono::steady_clock::now();
        if (frame == 0) milestone("first step");
        // A frame that looks like the one on screen is not drawn again: a farm left alone rests.
        bool drew = window->draw(runtime.engine().scene(), options.redraw || RenderPath::legacy);
        if (frame == 0) milestone("first draw");
        auto drawnAt = std::chrono::steady_clock::now();
        if (drew) {
            window->present();
            ++drawn;
            SDL_Point moved = window->sceneRenderer().lastScroll();
            scrolled += moved.x != 0 || moved.y != 0;
        }
        ++frame;
        if (options.dev) {
            auto us = [](auto d) { return std::chrono::duration_cast<std::chrono::microseconds>(d).count(); };
            auto presentedAt = std::chrono::steady_clock::now();
            workLog += ' ';
            workLog += std::to_string(us(drawnAt - frameStart));
            if (drew) workLog += "d+" + std::to_string(us(presentedAt - drawnAt));
            long cpu = threadCpuUs() - cpuStart;
            workLog += "c" + std::to_string(cpu);
            if (us(presentedAt - frameStart) > longFrameUs) {
                long share = 0;
                if (drew) {
                    double view = std::max(1.0, static_cast<double>(Screen::width()) * Screen::height());
                    for (const SDL_Rect& r : window->sceneRenderer().drawnAreas())
                        share += std::lround(1000.0 * r.w * r.h / view);
                }
                const SdlPainter& painter = window->painter();
                longLog += ' ' + std::to_string(us(steppedAt - frameStart)) + '/' +
                           std::to_string(us(drawnAt - steppedAt)) + '/' +
                           std::to_string(us(presentedAt - drawnAt)) + '/' +
                           std::to_string(drew ? painter.madeLastFrame() : 0) + '/' +
                           std::to_string(drew ? painter.madePixelsLastFrame() : 0) + '/' +
                           std::to_string(share) + '/' + std::to_string(cpu);
            }
        }
        if (options.dev && frameStart - lastReport >= std::chrono::seconds(1)) {
            lastReport = frameStart;
            const SdlPainter& painter = window->painter();
            std::cerr << "frames " << frame << " drawn " << drawn << " scrolled " << scrolled << " pictures "
                      << painter.cachedTextures() << " " << (painter.cachedBytes() >> 10)
                      << " KB, of them text lines " << painter.cachedTextPictures() << " "
                      << (painter.cachedTextBytes() >> 10) << " KB\n"
                      << "work us" << workLog << '\n';
            if (!longLog.empty()) std::cerr << "long frames" << longLog << '\n';
            workLog.clear();
            longLog.clear();
        }
        if (frame == 1) {
            if (options.dev)
                std::cerr << "first frame after " << msSinceStart() << " ms (" << window->rendererName()
                          << ")\n";
            // Making the clips takes a tenth of a second: it runs aside, and sound joins in when they are
            // ready (only the mixer reads samples, and it starts after).
            clips = std::async(std::launch::async, [] { ClipBank::shared().prepareAll(); });
        }
        if (!audio && clips.valid() && clips.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            clips.get();
            audio = std::make_unique<SdlAudioOutput>();
        }
        if (audio) audio->sync();
        if (options.frames > 0 && frame >= options.frames) break;
        // Vsync paces only the frames presented, where the renderer has it at all: the rest wait here.
        double spent =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
        // At rest the whole loop sleeps until the window would look again, woken at once by any event; a
        // view that moved (the camera gliding on) keeps the full pace.
        Renderer::View view = Renderer::View::current();
        bool viewStill = view == lastView;
        lastView = view;
        double restMs = viewStill ? 1000.0 * FramePace::restingWait() : 0;
        if (restMs > frameMs) {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(restMs)) + 1);
        } else if (spent < frameMs) {
            SDL_Delay(static_cast<Uint32>(frameMs - spent));
        }
    }
    audio.reset();
    runtime.stop();
    keepPlace();
    window.reset();
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures of 64 KB and more get memory of their own from the system and give it back when the picture
    // cache drops them; left to glibc's sliding threshold they land in the heap, and the process keeps
    // the holes they leave.
    mallopt(M_MMAP_THRESHOLD, 64 << 10);
#endif
#ifdef SIGXFSZ
    // A file-size limit must not kill the game mid-write: the write fails instead, and the save treats it
    // as a full disk (it keeps the farm and tries again).
    signal(SIGXFSZ, SIG_IGN);
#endif
    AppOptions options;
    std::string error;
    if (!AppOptions::parse(argc, argv, options, error)) {
        bool help = error == AppOptions::usage();
        (help ? std::cout : std::cerr) << error << (error.empty() || error.back() == '\n' ? "" : "\n");
        return help ? 0 : 2;
    }
    RenderPath::legacy = options.legacyRender;
    // Left alone, the farm's idle animation is drawn at 20 frames a second, and at 12 after a few seconds;
    // the loop steps at that pace too, each step as long as the time that passed.
    if (!options.redraw) {
        FramePace::restInterval = 1.0f / 20;
        FramePace::calmInterval = 1.0f / 12;
    }
    // The program says where the game's data is; the engine never assumes a folder of its own.
    if (options.contentDir.empty()) options.contentDir = contentFolder();
    if (!options.exportFile.empty()) return runExport(options);
    if (!options.importFile.empty()) return runImport(options);
    if (options.automation) return runAutomation(options);
    if (!options.screenshot.empty()) return runScreenshot(options);
    return runDesktop(options);
}
