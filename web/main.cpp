// The game in a browser page: the browser calls one frame at a time, the page's script asks for automation
// requests, and the store's file lives in the browser's persistent storage (the page syncs it after the
// frames that committed).
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/ClipBank.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/automation/AppOptions.h"
#include "engine/automation/AppRuntime.h"
#include "engine/automation/AutomationSession.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/render/RenderPath.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlWindow.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreBackup.h"
#include "game/content/ContentLoader.h"
#include "game/scenes/GameScenes.h"

using namespace lark;

namespace {

struct Page {
    AppOptions options;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<AppRuntime> runtime;
    std::unique_ptr<DesktopPlatform> platform;
    std::unique_ptr<AutomationSession> session;
    std::unique_ptr<SdlAudioOutput> audio;
    long frame = 0;
    long stepped = 0;
    double last = 0;
    long transactions = -1;
    bool heldShown = false;
    std::string answer;
    // The last drawn frame's cost, for the page's figures.
    double drawMs = 0, stepMs = 0;
    // Sums over every drawn frame since the start, for measuring.
    double drawnMsTotal = 0, stepMsTotal = 0;
    long drawnFrames = 0;
};

Page* page = nullptr;

long storeTransactions() {
    if (!page->runtime->running()) return 0;
    auto* store = dynamic_cast<SqliteStore*>(page->runtime->engine().store());
    return store ? store->stats().transactions : 0;
}

// Each frame's transaction is in the file when the frame ends; the page copies the file to the browser's
// storage after every frame that wrote one, in order (a copy still on its way is followed by another).
void persistIfWritten() {
    long now = storeTransactions();
    if (now != page->transactions) {
        page->transactions = now;
        EM_ASM({
            if (Module.larkPersist) Module.larkPersist();
        });
    }
}

void syncScreen() {
    // Scripts see the interface at its reference size, as the desktop's automation mode does.
    if (page->options.automation) return;
    int w = 0, h = 0;
    page->window->drawableSize(w, h);
    Screen::setSize(static_cast<float>(w), static_cast<float>(h));
}

// The canvas's shown size in device pixels.
void canvasPixels(int& w, int& h) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    double ratio = emscripten_get_device_pixel_ratio();
    w = std::max(1, static_cast<int>(cssW * ratio + 0.5));
    h = std::max(1, static_cast<int>(cssH * ratio + 0.5));
}

// A turned phone or a resized window: the window follows the canvas, and the game its new shape.
EM_BOOL pageResized(int, const EmscriptenUiEvent*, void*) {
    if (!page || !page->window || page->options.automation) return EM_FALSE;
    int w = 0, h = 0;
    canvasPixels(w, h);
    SDL_SetWindowSize(page->window->window(), w, h);
    page->window->invalidate();
    return EM_FALSE;
}

void frame() {
    Page& p = *page;
    double start = emscripten_get_now();
    p.platform->pump();
    syncScreen();
    // Frames are stepped by the clock, by a fixed count (--frames, then the picture holds) or, in
    // automation mode, by the script alone.
    bool step = !p.options.automation && (p.options.frames <= 0 || p.stepped < p.options.frames);
    if (step) {
        float dt = p.options.frames > 0 ? AutomationSession::frameSeconds
                                        : static_cast<float>(std::clamp((start - p.last) / 1000.0, 0.0, 0.1));
        if (p.frame == 0) dt = 1.0f / 60.0f;
        p.runtime->step(dt);
        ++p.stepped;
    }
    p.last = start;
    double stepped = emscripten_get_now();
    if (!p.runtime->running()) return;
    bool held = p.options.frames > 0 && p.stepped >= p.options.frames;
    bool drew = p.window->draw(p.runtime->engine().scene(), p.options.redraw || RenderPath::legacy);
    if (drew) p.window->present();
    double drawn = emscripten_get_now();
    if (drew) {
        p.drawMs = drawn - stepped;
        p.stepMs = stepped - start;
        p.drawnMsTotal += p.drawMs;
        p.stepMsTotal += p.stepMs;
        ++p.drawnFrames;
    }
    ++p.frame;
    persistIfWritten();
    // The held frame is on the canvas once the frame that reached it ran: drawn, or found to look like the
    // one already shown.
    if (p.frame == 1 || (held && !p.heldShown)) {
        p.heldShown = p.heldShown || held;
        EM_ASM(
            {
                if (Module.larkFrameDrawn) Module.larkFrameDrawn($0, $1);
            },
            p.frame, held ? 1 : 0);
    }
    // Sound is made after the first frame is on screen; the page lets it play at the first touch.
    if (p.frame == 2 && !p.audio) {
        ClipBank::shared().prepareAll();
        p.audio = std::make_unique<SdlAudioOutput>();
    }
    if (p.audio) p.audio->sync();
}

}  // namespace

extern "C" {

// One automation request (a JSON line) answered as the desktop's automation mode answers it.
EMSCRIPTEN_KEEPALIVE const char* lark_request(const char* line) {
    if (!page || !page->session) return R"({"error":"the game has not started"})";
    page->answer = page->session->handle(line ? line : "");
    // The frames a request ran may have written the store.
    persistIfWritten();
    return page->answer.c_str();
}

// The store's writes reach its file now (the page is being hidden or closed).
EMSCRIPTEN_KEEPALIVE void lark_commit() {
    if (!page || !page->runtime->running()) return;
    if (KeyValueStore* s = page->runtime->engine().store()) s->commit();
    persistIfWritten();
}

// The cost of the last drawn frame in milliseconds: drawing, then stepping the game.
EMSCRIPTEN_KEEPALIVE double lark_draw_ms() {
    return page ? page->drawMs : 0;
}
EMSCRIPTEN_KEEPALIVE double lark_step_ms() {
    return page ? page->stepMs : 0;
}
// Writes the farm to `file` as one save another browser or computer can import: "" when done, else why not.
EMSCRIPTEN_KEEPALIVE const char* lark_export(const char* file) {
    static std::string out;
    out.clear();
    if (!page || !page->runtime->running()) return "the game is not running";
    // This frame's writes go to the file first (the store writes it on this thread, at once).
    if (auto* store = dynamic_cast<SqliteStore*>(page->runtime->engine().store())) {
        store->commit();
        store->flush();
    }
    const std::string save = StoreBackup(page->runtime->dataDirectory(), std::cerr).storePath();
    std::string why = StoreBackup::checkSave(save);
    if (!why.empty()) {
        out = "there is no farm to export (" + why + ")";
    } else if (!StoreBackup::copy(save, file, out)) {
        out = "the farm was not exported: " + out;
    }
    return out.c_str();
}

// Replaces the farm with the save at `file` (the current one is kept in backups/) and starts the game
// again on it. The answer is {"ok": bool, "message": text}.
EMSCRIPTEN_KEEPALIVE const char* lark_import(const char* file) {
    static std::string out;
    if (!page || !page->runtime->running()) return R"({"ok":false,"message":"the game is not running"})";
    Engine& engine = page->runtime->engine();
    // Checked before anything closes: a file that is no farm leaves the game as it was.
    std::string why = StoreBackup::checkSave(file);
    if (!why.empty()) {
        out = nlohmann::json{{"ok", false}, {"message", why}}.dump();
        return out.c_str();
    }
    const std::int64_t now = engine.clock().unixSeconds();
    const std::string dir = page->runtime->dataDirectory();
    page->runtime->stop();
    std::string message, error;
    bool ok = StoreBackup::replaceStore(dir, file, "before-import", now, message);
    if (!page->runtime->start(error)) {
        ok = false;
        message += "; the game did not start again: " + error;
    }
    page->session = std::make_unique<AutomationSession>(*page->runtime);
    page->transactions = -1;
    persistIfWritten();
    out = nlohmann::json{{"ok", ok}, {"message", message}}.dump();
    return out.c_str();
}

// The sums over the drawn frames so far: {"frames", "drawMs", "stepMs"}.
EMSCRIPTEN_KEEPALIVE const char* lark_frame_totals() {
    static std::string out;
    out = nlohmann::json{{"frames", page ? page->drawnFrames : 0},
                         {"drawMs", page ? page->drawnMsTotal : 0},
                         {"stepMs", page ? page->stepMsTotal : 0}}
              .dump();
    return out.c_str();
}

// Screen pixels per reference pixel, the unit of the scene listing's screen rectangles.
EMSCRIPTEN_KEEPALIVE double lark_ui_scale() {
    return Screen::uiScale();
}
EMSCRIPTEN_KEEPALIVE long lark_frames() {
    return page ? page->frame : 0;
}

// The store's commits so far, made on this thread: how many, and their total and longest time in ms.
EMSCRIPTEN_KEEPALIVE const char* lark_store_stats() {
    static std::string out;
    SqliteStore::Stats st;
    if (page && page->runtime->running())
        if (auto* store = dynamic_cast<SqliteStore*>(page->runtime->engine().store())) st = store->stats();
    out = nlohmann::json{{"transactions", st.transactions},
                         {"totalMs", st.totalSeconds * 1000},
                         {"maxMs", st.maxSeconds * 1000}}
              .dump();
    return out.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    static Page thePage;
    page = &thePage;
    Page& p = thePage;
    std::string error;
    if (!AppOptions::parse(argc, argv, p.options, error)) {
        std::cerr << "larkmeadow: " << error << '\n';
        return 2;
    }
    RenderPath::legacy = p.options.legacyRender;
    if (p.options.contentDir.empty()) p.options.contentDir = "/content";
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::cerr << "larkmeadow: SDL did not start: " << SDL_GetError() << '\n';
        return 1;
    }
    // SDL's software frames on a page fill only the window's size in points, not its HiDPI pixels: the
    // window is opened at the canvas's size in device pixels instead, and the page's style shows it at
    // its size in CSS pixels.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
    int w = static_cast<int>(Screen::referenceWidth), h = static_cast<int>(Screen::referenceHeight);
    if (!p.options.automation) canvasPixels(w, h);
    p.window = SdlWindow::open("Larkmeadow", w, h, error);
    if (!p.window) {
        std::cerr << "larkmeadow: " << error << '\n';
        return 1;
    }
    syncScreen();
    p.runtime = std::make_unique<AppRuntime>(p.options, [](SceneManager& scenes, const AppOptions& o) {
        return lm::registerGameScenes(scenes, o);
    });
    if (!p.runtime->start(error)) {
        std::cerr << "larkmeadow: " << error << '\n';
        return 1;
    }
    // Scripts may ask the running game too (its scene, its store); stepping it is for automation mode.
    p.session = std::make_unique<AutomationSession>(*p.runtime);
    p.platform =
        std::make_unique<DesktopPlatform>([](float x, float y) { return page->window->toPixels(x, y); },
                                          [] {
                                              int w = 0, h = 0;
                                              page->window->drawableSize(w, h);
                                              return Vec2{static_cast<float>(w), static_cast<float>(h)};
                                          });
    p.platform->onResize = [](int w, int h) {
        if (!page->options.automation) Screen::setSize(static_cast<float>(w), static_cast<float>(h));
    };
    p.platform->onExposed = [] { page->window->invalidate(); };
    p.platform->onPause = [] { lark_commit(); };
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, pageResized);
    p.last = emscripten_get_now();
    // The browser paces the frames; main returns and the page keeps running.
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
