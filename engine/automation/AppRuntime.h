#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "engine/automation/AppOptions.h"
#include "engine/core/Engine.h"
#include "engine/platform/Clock.h"

namespace lark {

class SceneManager;
class SdlOffscreen;

// Everything one run of the program owns: the engine with its modules, the store, analytics, the clock
// and the scenes. restart() builds it all again as a new process would, keeping only what outlives a
// process: the save on disk and the wall clock.
class AppRuntime {
public:
    // Registers the scenes and returns the name of the first one; called at every start.
    using SceneRegistration = std::function<std::string(SceneManager&, const AppOptions&)>;

    AppRuntime(AppOptions options, SceneRegistration registration, std::ostream& log);
    AppRuntime(AppOptions options, SceneRegistration registration);
    ~AppRuntime();
    AppRuntime(const AppRuntime&) = delete;
    AppRuntime& operator=(const AppRuntime&) = delete;

    // False with a message when the first scene cannot be built.
    bool start(std::string& error);
    // Commits the store and starts again; the wall clock carries on from where it was.
    bool restart(std::string& error);
    // Commits the store and tears everything down.
    void stop();
    bool running() const { return engine_ != nullptr; }

    Engine& engine() { return *engine_; }
    const AppOptions& options() const { return options_; }
    std::string dataDirectory() const;
    std::string contentDirectory() const;

    // One frame of dt seconds. A restore the game asked for during it closes the store, puts the copy in
    // place and starts again.
    void step(float dt);
    // Draws the current frame offscreen at Screen's size into a PNG.
    bool screenshot(const std::string& file, std::string& error);
    // The two halves of screenshot(): draw offscreen, then save what was drawn.
    bool drawOffscreen(std::string& error);
    bool saveOffscreen(const std::string& file, std::string& error);
    // How many times the program has started (1 after start, 2 after one restart).
    int generation() const { return generation_; }

private:
    void loadPictures();

    AppOptions options_;
    SceneRegistration registration_;
    std::ostream* log_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<SdlOffscreen> offscreen_;
    std::optional<Clock> carriedClock_;
    int generation_ = 0;
    std::string restoredFrom_;
    std::string restoreRefused_;
};

}  // namespace lark
