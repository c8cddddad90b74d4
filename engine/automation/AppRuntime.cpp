/*
 * Builds, runs and tears down one engine at a time. start() assembles the engine with its store,
 * backups, analytics, ads and input, then loads the first scene; step() runs a frame and, when a
 * restore was requested, stops, swaps the save file and starts again. What must survive that gap
 * sits in members outside the engine, such as carriedClock_, restoredFrom_ and restoreRefused_. A
 * null engine_ means stopped, which stop(), step() and drawOffscreen() check for. The offscreen
 * methods draw the current scene and write it out as a PNG.
 */
#include "engine/automation/AppRuntime.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <utility>

#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/FilePath.h"
#include "engine/platform/HouseAdNetwork.h"
#include "engine/platform/Platform.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/PictureSizes.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlOffscreen.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreBackup.h"

namespace lark {

AppRuntime::AppRuntime(AppOptions options, SceneRegistration registration, std::ostream& log)
    : options_(std::move(options)), registration_(std::move(registration)), log_(&log) {}

AppRuntime::AppRuntime(AppOptions options, SceneRegistration registration)
    : AppRuntime(std::move(options), std::move(registration), std::cerr) {}

AppRuntime::~AppRuntime() {
    stop();
}

std::string AppRuntime::dataDirectory() const {
    return options_.dataDir.empty() ? defaultDataDirectory() : options_.dataDir;
}

std::string AppRuntime::contentDirectory() const {
    return options_.contentDir;
}

void AppRuntime::loadPictures() {
    PictureLibrary& pictures = PictureLibrary::shared();
    std::string path = (filePath(contentDirectory()) / "pictures.json").string();
    std::error_code ec;
    if (std::filesystem::exists(filePath(path), ec))
        pictures.loadFile(path);
    else
        *log_ << "pictures: no " << path << "; every picture draws as a placeholder box\n";
    PictureSizes::setLookup(
        [](const std::string& name) { return PictureLibrary::shared().nativeSize(name); });
}

bool AppRuntime::start(std::string& error) {
    // Closes a previous run first, so that its store is gone before the same folder is opened
    // again.
    stop();
    ++generation_;
    engine_ = std::make_unique<Engine>();
    Engine& e = *engine_;

    // The carried clock wins over --clock; otherwise a restart would jump back to the time given
    // on the command line. It is not cleared, so later starts use it too.
    if (carriedClock_) {
        e.clock() = *carriedClock_;
    } else {
        if (!options_.clock.empty()) e.clock().setIso(options_.clock);
        // Scripts drive the wall clock: it moves with the frames run, not with real time.
        if (options_.automation && !e.clock().isFixed()) e.clock().advance(0);
    }
    if (!options_.language.empty()) e.clock().setLanguageOverride(options_.language);
    // With --seed every start begins from the same seed, restarts included; without it each start
    // draws a new one.
    e.random().seed(options_.seed ? *options_.seed : std::random_device{}());

    std::string dir = dataDirectory();
    auto store = SqliteStore::open(dir, *log_);
    // The engine owns the module; this pointer is good only while the engine lives.
    auto* backups = e.addModule(std::make_unique<StoreBackup>(dir, *log_));
    // Whatever is asked of the store directly has to come before setStore() below, which moves it
    // into the engine.
    backups->newerFormat = store->newerFormat();
    // The outcome of a restore is handed over once and then cleared, so the next start does not
    // report it again.
    backups->restoredFrom = restoredFrom_;
    restoredFrom_.clear();
    backups->restoreRefused = std::exchange(restoreRefused_, {});
    // The day's copy of what the last run left on disk; it reads through its own connection, aside.
    if (store->isPersistent()) backups->startDaily(e.clock().now());
    e.setStore(std::move(store));
    auto analytics = std::make_unique<Analytics>(dir, *log_);
    analytics->useClock(&e.clock());
    e.setAnalytics(std::move(analytics));
    e.setAds(std::make_unique<HouseAdNetwork>(options_.houseAds ? HouseAdNetwork::Cards::House
                                                                : HouseAdNetwork::Cards::VideosOnly));

    InputModule::install(e);
    PhysicsModule::install(e);
    Input::reset();
    if (options_.automation || !options_.screenshot.empty()) {
        bool sized = options_.windowWidth > 0 && options_.windowHeight > 0;
        Screen::setSize(sized ? static_cast<float>(options_.windowWidth) : Screen::referenceWidth,
                        sized ? static_cast<float>(options_.windowHeight) : Screen::referenceHeight);
    }
    // The picture library is shared by the whole process and outlives the engine, so a restart
    // finds it already filled.
    if (generation_ == 1) loadPictures();

    std::string first = registration_ ? registration_(e.scenes(), options_) : std::string();
    // Checked after the registration has run, since until then the engine has no scenes to look
    // the name up in.
    if (!options_.scene.empty()) {
        if (!e.scenes().hasScene(options_.scene)) {
            error = "there is no scene '" + options_.scene + "'";
            return false;
        }
        first = options_.scene;
    }
    if (first.empty() || !e.loadScene(first)) {
        error =
            first.empty() ? "no scenes were registered" : "the first scene '" + first + "' is not registered";
        return false;
    }
    return true;
}

bool AppRuntime::restart(std::string& error) {
    // Copied now because start() begins with stop(), which destroys the engine and its clock.
    if (engine_) carriedClock_ = engine_->clock();
    return start(error);
}

void AppRuntime::stop() {
    if (!engine_) return;
    offscreen_.reset();
    // The date and the store's state are read while the engine still exists; the daily copy at the
    // end needs both after it is gone.
    LocalDateTime today = engine_->clock().now();
    bool persistent = false;
    // With no store, or one of another type, the cast gives null and no copy is made.
    if (auto* store = dynamic_cast<SqliteStore*>(engine_->store())) persistent = store->isPersistent();
    // The engine commits the store as it goes; the store closes with it.
    engine_.reset();
    Input::reset();
    // A run that went past midnight leaves the new day's copy as it ends.
    if (persistent) StoreBackup(dataDirectory(), *log_).dailyAtQuit(today);
}

void AppRuntime::step(float dt) {
    if (!engine_) return;
    engine_->step(dt);
    auto* backups = engine_->module<StoreBackup>();
    std::string copy = backups ? backups->takeRestoreRequest() : std::string();
    if (copy.empty()) return;
    // Taken before stop(), which destroys the module behind `backups`.
    const bool repair = backups->takeRepairRequest();
    // A restore starts the game again on the restored file, as a new process would.
    std::int64_t now = engine_->clock().unixSeconds();
    carriedClock_ = engine_->clock();
    // The store must be closed before its file is replaced. From here on only locals and members
    // carry anything over to the new run.
    stop();
    std::string message;
    bool ok = StoreBackup::replaceStore(dataDirectory(), copy, "before-restore", now, message, repair);
    *log_ << "Backups: " << (ok ? "restored; " : "no restore: ") << message << '\n';
    // The game starts again whether or not the restore worked; start() passes the kept text to the
    // new StoreBackup module.
    if (ok)
        restoredFrom_ = copy;
    else
        restoreRefused_ = message;  // the game tells the player why nothing changed
    std::string error;
    if (!start(error)) *log_ << "Backups: the game did not start again after the restore: " << error << '\n';
}

bool AppRuntime::screenshot(const std::string& file, std::string& error) {
    return drawOffscreen(error) && saveOffscreen(file, error);
}

bool AppRuntime::drawOffscreen(std::string& error) {
    if (!engine_) {
        error = "nothing is running";
        return false;
    }
    int w = static_cast<int>(Screen::width()), h = static_cast<int>(Screen::height());
    // The renderer is kept from one picture to the next and rebuilt only when Screen's size has
    // changed.
    if (!offscreen_ || offscreen_->width() != w || offscreen_->height() != h)
        offscreen_ = std::make_unique<SdlOffscreen>(w, h, PictureLibrary::shared());
    if (!offscreen_->ok()) {
        error = offscreen_->error();
        return false;
    }
    offscreen_->draw(engine_->scene());
    return true;
}

bool AppRuntime::saveOffscreen(const std::string& file, std::string& error) {
    if (!offscreen_) {
        error = "nothing was drawn";
        return false;
    }
    // The picture's writer does not see a write that fails at the end (a full disk), so it is made aside
    // and copied to `file` with every write checked.
    std::error_code ec;
    // Random names are tried until one is free, so no existing file is overwritten.
    std::string temp;
    std::random_device rd;
    do {
#ifdef _WIN32
        // The temporary folder sits under the user's name, which the C runtime opens only where Windows
        // honours the program's UTF-8 code page (10 1903 on): the copy is made beside the picture instead.
        temp = file + ".part-" + std::to_string(rd());
#else
        temp =
            (std::filesystem::temp_directory_path(ec) / ("larkmeadow-shot-" + std::to_string(rd()) + ".png"))
                .string();
#endif
    } while (std::filesystem::exists(filePath(temp), ec));
    // Deletes the temporary file on every return below, a half-written one included. It runs after
    // the streams are closed, which matters on Windows, where an open file usually cannot be
    // deleted.
    struct Remove {
        std::string path;
        ~Remove() { std::remove(path.c_str()); }
    } removeTemp{temp};
    if (!offscreen_->savePng(temp, error)) {
        error = "cannot write " + file + ": " + error;
        return false;
    }
    std::FILE* in = std::fopen(temp.c_str(), "rb");
    // Opening for writing empties the target, so it waits until the finished picture has opened
    // for reading.
    std::FILE* out = in ? std::fopen(file.c_str(), "wb") : nullptr;
    bool ok = in && out;
    char buf[65536];
    // A PNG of 150000 bytes goes over as 65536, 65536 and 18928, and then a read of 0 ends the
    // loop. A failed read gives 0 as well, which is why ferror() is asked afterwards.
    while (ok) {
        std::size_t n = std::fread(buf, 1, sizeof buf, in);
        if (n == 0) break;
        ok = std::fwrite(buf, 1, n, out) == n;
    }
    // Testing ok first keeps null streams away from these calls. The flush brings out write errors
    // that buffering has held back.
    ok = ok && !std::ferror(in) && std::fflush(out) == 0;
    // Saved before the closes below can overwrite errno.
    const int why = errno;
    // Closing can report a failed write too, so its result counts.
    if (out && std::fclose(out) != 0) ok = false;
    if (in) std::fclose(in);
    if (!ok) {
        // errno may still be 0 here; EIO then keeps the message from naming success as the cause.
        error = "cannot write " + file + ": " + std::strerror(why ? why : EIO);
        return false;
    }
    return true;
}

}  // namespace lark
