/*
 * Times how long the game needs to get its first frame drawn, inside this process and as a freshly
 * spawned program. The in-process run builds a small fixed scene through AppRuntime, steps it once
 * and draws it offscreen, all under the library's own clock. The spawned runs start the program
 * beside this binary, watch its standard error for a marker text and hand the measured time to the
 * library by hand. Both kinds work in a temporary data directory named after the process id, which
 * is removed after the loop.
 */
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/AppRuntime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlOffscreen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

extern char** environ;

using namespace lark;
namespace fs = std::filesystem;

namespace {

std::string startScene(SceneManager& scenes, const AppOptions&) {
    scenes.registerScene("Start", [](Scene& s) {
        GameObject* cam = s.createObject("Camera");
        cam->transform().setPosition({0, 0, -40});
        cam->addComponent<Camera>();
        for (int i = 0; i < 60; ++i) {
            GameObject* g = s.createObject("sprite");
            g->transform().setPosition({-8.0f + (i % 12) * 1.4f, -4.0f + (i / 12) * 1.8f, 0});
            g->addComponent<SpriteRenderer>(i % 2 ? "start_corn" : "start_plot");
        }
        GameObject* canvas = s.createObject("Canvas");
        canvas->addComponent<Canvas>(Canvas::RenderMode::ScreenSpace);
        RectTransform::of(*canvas);
        for (int i = 0; i < 12; ++i) {
            GameObject* t = s.createObject("label", canvas);
            RectTransform::of(*t).setAnchoredPosition({-500.0f + i * 90, 320});
            t->addComponent<Text>("Cấp " + std::to_string(i), 24)->outline = true;
        }
    });
    return "Start";
}

// In the process: open the store, build the scene, run a frame and draw it with fonts opened afresh.
void startToFirstFrameInProcess(benchmark::State& state) {
    PictureLibrary& pictures = PictureLibrary::shared();
    // The library is shared and keeps its pictures between calls, so they are added once. Testing
    // one name is enough because both are added together.
    if (!pictures.has("start_corn")) {
        pictures.add("start_corn", nlohmann::json::parse(R"({"emoji":"🌽","size":[0.8,0.8]})"));
        pictures.add("start_plot",
                     nlohmann::json::parse(R"({"shape":"roundrect","size":[1.2,0.8],"fill":"#8B5A2B"})"));
    }
    fs::path dir = fs::temp_directory_path() / ("lark-bench-start-" + std::to_string(::getpid()));
    AppOptions options;
    options.dataDir = dir.string();
    options.screenshot = (dir / "x.png").string();
    options.contentDir = dir.string();
    std::ostringstream log;
    for (auto _ : state) {
        // The runtime is built and destroyed within each iteration, so its construction and
        // teardown count in the time.
        AppRuntime runtime(options, startScene, log);
        std::string error;
        if (!runtime.start(error)) state.SkipWithError(error.c_str());
        runtime.step(1.0f / 60);
        if (!runtime.drawOffscreen(error)) state.SkipWithError(error.c_str());
    }
    fs::remove_all(dir);
}
BENCHMARK(startToFirstFrameInProcess)->Unit(benchmark::kMillisecond)->Iterations(10);

// From spawning the program to the moment it reports its first drawn frame on standard error.
double spawnToFirstFrame(const std::vector<std::string>& args, bool& ok) {
    fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "larkmeadow";
    int pipeFd[2];
    // Cleared first, so that each way out without a reported frame reads as a failure, whatever
    // time is returned.
    ok = false;
    if (!fs::exists(program) || pipe(pipeFd) != 0) return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard error becomes the pipe and its standard output is discarded, so only
    // standard error reaches the reader below.
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    std::vector<std::string> all{program.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of all, which must stay unchanged until the spawn call
    // has returned.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or read() would never see end of file when the child
    // exits without reporting.
    close(pipeFd[1]);
    double ms = 0;
    if (rc == 0) {
        std::string err;
        char buf[256];
        for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) > 0;) {
            err.append(buf, static_cast<std::size_t>(n));
            // The whole text so far is searched, because one read may end in "first fr" and the
            // next begin with "ame".
            if (err.find("first frame") != std::string::npos) {
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                         .count();
                ok = true;
                break;
            }
        }
        int status = 0;
        // Reaps the child before the next launch. The time was taken earlier, so the program's
        // shutdown does not count in it.
        waitpid(pid, &status, 0);
    }
    close(pipeFd[0]);
    return ms;
}

void processStartToFirstFrame(benchmark::State& state, std::vector<std::string> args, bool needsDisplay) {
    if (needsDisplay && !std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY (run under xvfb-run)");
        return;
    }
    fs::path dir = fs::temp_directory_path() / ("lark-bench-spawn-" + std::to_string(::getpid()));
    args.insert(args.end(), {"--dev", "--data-dir", dir.string()});
    for (auto _ : state) {
        bool ok = false;
        double ms = spawnToFirstFrame(args, ok);
        if (!ok) {
            state.SkipWithError("the program did not report a first frame (is it built?)");
            break;
        }
        // The library expects seconds: 250 ms is passed as 0.25.
        state.SetIterationTime(ms / 1000);
    }
    fs::remove_all(dir);
}
// Manual time is needed here, since the library's own clock would also count the wait for the
// child to exit.
BENCHMARK_CAPTURE(processStartToFirstFrame, offscreen,
                  {"--screenshot", (fs::temp_directory_path() / "lark-bench-first.png").string(), "--frames",
                   "1"},
                  false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(processStartToFirstFrame, window, {"--frames", "1"}, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
// The old drawing path beside the new (bench/README.md).
BENCHMARK_CAPTURE(processStartToFirstFrame, offscreen_legacy,
                  {"--screenshot", (fs::temp_directory_path() / "lark-bench-first.png").string(), "--frames",
                   "1", "--legacy-render"},
                  false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(processStartToFirstFrame, window_legacy, {"--frames", "1", "--legacy-render"}, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
