/*
 * Drives the game from lines of text: run reads a line, handle has it parsed and passes it to
 * execute, which picks the function for the command, and the JSON result goes back as one line.
 * Pointer, key and wheel commands feed Input first and then call frames, which steps the runtime
 * at a fixed 1/60 s so that the game can react before the answer is made. held_ and pointer_ carry
 * the pointer's state from one request to the next, so press, move and release can form one
 * gesture. Once finished_ is set, no further request is executed.
 */
#include "engine/automation/AutomationSession.h"

#include <cmath>
#include <iostream>

#include "engine/automation/AppRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/HouseAdNetwork.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ViewMapping.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace lark {

using nlohmann::json;

AutomationSession::AutomationSession(AppRuntime& runtime) : runtime_(runtime) {}

namespace {

json vec(Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

// An answer must stay one valid JSON line whatever bytes the game's texts hold.
std::string dumpLine(const json& j) {
    // An indent of -1 puts everything on one line, and the replace handler writes U+FFFD for
    // invalid UTF-8, where the default handler would throw.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

// The runtime and the quit flag are asked again before every step, since a step can itself end the
// game. A count of 0 runs nothing.
void AutomationSession::frames(int count) {
    for (int i = 0; i < count && runtime_.running() && !runtime_.engine().quitRequested(); ++i)
        runtime_.step(frameSeconds);
}

// Turns a target into screen pixels. On false, error holds the reason; the callers resolve before
// they feed any input, so a refused target leaves the pointer as it was.
bool AutomationSession::resolve(const AutomationTarget& t, Vec2& screen, std::string& error) const {
    switch (t.kind) {
        case AutomationTarget::Kind::Screen:
            // With a uiScale of 2, the reference point (100, 50) becomes pixel (200, 100).
            screen = t.point * Screen::uiScale();
            break;
        case AutomationTarget::Kind::World:
            screen = ViewMapping::worldToScreen(t.point);
            break;
        case AutomationTarget::Kind::Object: {
            GameObject* obj = runtime_.engine().scene().objectById(t.objectId);
            if (!obj || obj->destroying()) {
                error = "no object with id " + std::to_string(t.objectId);
                return false;
            }
            if (!obj->activeInHierarchy()) {
                error = "object " + std::to_string(t.objectId) + " ('" + obj->name() + "') is not active";
                return false;
            }
            // The first match decides: interface rect, enabled collider, sprite, then the bare
            // position. A RectTransform answers in screen pixels already; the others give world
            // points, which must be mapped.
            if (auto* rt = obj->getComponent<RectTransform>()) {
                screen = rt->screenCenter();
            } else if (auto* col = obj->getComponent<Collider2D>(); col && col->enabled()) {
                screen = ViewMapping::worldToScreen(col->boundsCenter());
            } else if (auto* sprite = obj->getComponent<SpriteRenderer>()) {
                screen = ViewMapping::worldToScreen(sprite->boundsCenter());
            } else {
                screen = ViewMapping::worldToScreen(obj->transform().position().xy());
            }
            break;
        }
    }
    // NaN makes every comparison here false, so isfinite has to catch it. The far edges count as
    // inside: x equal to the width is accepted.
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y) || screen.x < 0 || screen.y < 0 ||
        screen.x > Screen::width() || screen.y > Screen::height()) {
        error = "the target is outside the screen (at " + std::to_string(screen.x / Screen::uiScale()) +
                ", " + std::to_string(screen.y / Screen::uiScale()) + " reference pixels)";
        return false;
    }
    return true;
}

json AutomationSession::describeObject(const GameObject& g) {
    json o;
    o["id"] = g.id();
    o["name"] = g.name();
    o["path"] = g.path();
    o["tag"] = g.tag();
    o["active"] = g.activeInHierarchy();
    o["activeSelf"] = g.activeSelf();
    o["layer"] = g.layer();
    o["position"] = vec(g.transform().position());
    float ui = Screen::uiScale();
    // Screen rects are in reference pixels, like screen targets, top left first.
    if (auto* rt = g.getComponent<RectTransform>()) {
        // Divided by ui where resolve multiplies by it, so a point read from this listing can be
        // sent back as a screen target.
        Rect r = rt->screenRect();
        o["screenRect"] = {r.x / ui, r.y / ui, r.width / ui, r.height / ui};
    } else {
        Vec2 center, size;
        bool any = false;
        if (auto* col = g.getComponent<Collider2D>()) {
            center = col->boundsCenter();
            size = col->boundsSize();
            any = true;
        } else if (auto* sprite = g.getComponent<SpriteRenderer>()) {
            center = sprite->boundsCenter();
            size = sprite->boundsSize();
            any = true;
        }
        if (any) {
            // World y grows upwards and screen y downwards, so the top left corner takes plus half
            // the height. A centre of (0, 0) with size (2, 4) maps the corners (-1, 2) and (1,
            // -2).
            Vec2 a = ViewMapping::worldToScreen({center.x - size.x / 2, center.y + size.y / 2});
            Vec2 b = ViewMapping::worldToScreen({center.x + size.x / 2, center.y - size.y / 2});
            o["screenRect"] = {a.x / ui, a.y / ui, (b.x - a.x) / ui, (b.y - a.y) / ui};
        }
    }
    if (auto* text = g.getComponent<Text>()) o["text"] = text->text;
    json components = json::array();
    for (auto& c : g.components()) {
        if (!c->isAlive()) continue;
        // Made an object rather than null, for describe to fill in; if it stays empty, the entry
        // gets no "fields" key.
        json d = json::object();
        c->describe(d);
        json entry = {{"type", c->typeName()}, {"enabled", c->enabled()}};
        if (!d.empty()) entry["fields"] = d;
        components.push_back(entry);
    }
    o["components"] = components;
    // The listing is flat, and the tree can be rebuilt from these ids; an object without a parent
    // has no such key.
    if (g.parent()) o["parent"] = g.parent()->id();
    return o;
}

json AutomationSession::describeScene(AppRuntime& runtime) {
    Engine& e = runtime.engine();
    json objects = json::array();
    e.scene().forEach([&](GameObject& g) {
        if (!g.destroying()) objects.push_back(describeObject(g));
    });
    json out = {{"scene", e.scene().name()},
                {"time", e.time()},
                {"frame", e.frameCount()},
                {"clock", e.clock().isoUtc()},
                {"objects", objects}};
    // The advert requests so far, shown or not (the desktop shows only rewarded videos).
    if (auto* ads = dynamic_cast<HouseAdNetwork*>(e.ads())) out["adCalls"] = ads->calls();
    return out;
}

json AutomationSession::fail(const AutomationRequest& r, const std::string& why) {
    return json{{"error", r.name + ": " + why}};
}

json AutomationSession::wait(const AutomationRequest& r) {
    // Rounds to the nearest frame: 0.5 s gives 30 frames, and less than half a frame gives 0.
    int n = static_cast<int>(std::lround(r.seconds / frameSeconds));
    frames(n);
    // A restore during these frames starts a new engine.
    Engine& e = runtime_.engine();
    return {{"ok", true}, {"frames", n}, {"time", e.time()}, {"clock", e.clock().isoUtc()}};
}

json AutomationSession::clock(const AutomationRequest& r) {
    Engine& e = runtime_.engine();
    if (r.clockSet) {
        // The text is tried on a copy, so a date that cannot be read leaves the engine's clock
        // untouched. A set wins over an advance, and with neither the request just reports the
        // time.
        Clock probe = e.clock();
        if (!probe.setIso(*r.clockSet))
            return fail(r, "cannot read '" + *r.clockSet + "' as a date and time");
        e.clock() = probe;
    } else if (r.clockAdvance) {
        e.clock().advance(*r.clockAdvance);
    }
    return {{"ok", true}, {"clock", e.clock().isoUtc()}};
}

json AutomationSession::tap(const AutomationRequest& r) {
    Vec2 at;
    std::string error;
    // A tap ends with the pointer up, which would also end the gesture that an earlier press
    // began.
    if (held_) return fail(r, "the pointer is held; release it first");
    if (!resolve(r.at, at, error)) return fail(r, error);
    // Down for two frames, up on the third: a tap of 0.05 s.
    Input::feedPointer(at, true);
    frames(2);
    Input::feedPointer(at, false);
    frames(1);
    pointer_ = at;
    return {{"ok", true}};
}

// Presses at the first point, moves along the path for the given time and lets go at the last
// point. The targets are all resolved before the press, so a bad one stops the drag before it
// starts, and objects are aimed at where they stood then, even if they move during the drag.
json AutomationSession::drag(const AutomationRequest& r) {
    if (held_) return fail(r, "the pointer is held; release it first");
    std::vector<Vec2> pts;
    std::string error;
    for (const AutomationTarget& t : r.path) {
        Vec2 p;
        if (!resolve(t, p, error)) return fail(r, error);
        pts.push_back(p);
    }
    // Even speed along the path, one move per frame.
    std::vector<float> along{0};
    // Holds the path length up to each point: legs of 100 and 300 pixels give 0, 100, 400.
    for (std::size_t i = 1; i < pts.size(); ++i)
        along.push_back(along.back() + (pts[i] - pts[i - 1]).length());
    float total = along.back();
    int n = std::max(1, static_cast<int>(std::lround(r.seconds / frameSeconds)));
    Input::feedPointer(pts.front(), true);
    frames(1);
    for (int k = 1; k <= n; ++k) {
        // With lengths 0, 100, 400 and n = 4, the second move has d = 200: the search stops at seg
        // = 2 and t = (200 - 100) / 300, a third of the way along the second leg.
        float d = total * k / n;
        std::size_t seg = 1;
        while (seg + 1 < pts.size() && along[seg] < d) ++seg;
        // Two equal points in a row make a leg of no length; t is then 1, which avoids dividing by
        // zero.
        float len = along[seg] - along[seg - 1];
        float t = len > 0 ? (d - along[seg - 1]) / len : 1.0f;
        Vec2 p = pts[seg - 1] + (pts[seg] - pts[seg - 1]) * std::clamp(t, 0.0f, 1.0f);
        if (total <= 0) p = pts.back();
        Input::feedPointer(p, true);
        frames(1);
    }
    Input::feedPointer(pts.back(), false);
    frames(1);
    pointer_ = pts.back();
    // The n moves plus one frame for the press and one for the release: 0.5 s answers 32.
    return {{"ok", true}, {"frames", n + 2}};
}

// Leaves the pointer down after the answer. Until a release or a successful restart, tap, drag and
// another press are refused, while move and wheel keep it down.
json AutomationSession::press(const AutomationRequest& r) {
    Vec2 at;
    std::string error;
    if (held_) return fail(r, "the pointer is held already");
    if (!resolve(r.at, at, error)) return fail(r, error);
    Input::feedPointer(at, true);
    frames(1);
    held_ = true;
    pointer_ = at;
    return {{"ok", true}};
}

json AutomationSession::move(const AutomationRequest& r) {
    Vec2 at;
    std::string error;
    if (!resolve(r.at, at, error)) return fail(r, error);
    // Passing held_ on makes this a drag step after a press and a plain hover otherwise.
    Input::feedPointer(at, held_);
    frames(1);
    pointer_ = at;
    return {{"ok", true}};
}

json AutomationSession::release(const AutomationRequest& r) {
    if (!held_) return fail(r, "the pointer is not held");
    // A release names no target, so it happens where the pointer was last put.
    Input::feedPointer(pointer_, false);
    frames(1);
    held_ = false;
    return {{"ok", true}};
}

json AutomationSession::key(const AutomationRequest& r) {
    // At least one frame, so that even a time of 0 lets the game run with the key down before it
    // goes up.
    int n = std::max(1, static_cast<int>(std::lround(r.seconds / frameSeconds)));
    Input::feedBackKey(true);
    frames(n);
    Input::feedBackKey(false);
    frames(1);
    return {{"ok", true}};
}

json AutomationSession::wheel(const AutomationRequest& r) {
    Vec2 at;
    std::string error;
    if (!resolve(r.at, at, error)) return fail(r, error);
    // The wheel acts where the cursor is: it moves there first, as a mouse would.
    Input::feedPointer(at, held_);
    // Both feeds come before the single frame, so the game gets the new position and the notches
    // together.
    Input::feedWheel(static_cast<float>(r.notches));
    frames(1);
    pointer_ = at;
    return {{"ok", true}};
}

json AutomationSession::scene() {
    json scene = describeScene(runtime_);
    scene["ok"] = true;
    return scene;
}

json AutomationSession::store() {
    json entries = json::array();
    if (KeyValueStore* store = runtime_.engine().store())
        for (const StoreEntry& s : store->entries()) {
            // The JSON type follows the stored kind, so an integer is listed as a number and not
            // as text.
            json v = s.kind == ValueKind::Int     ? json(s.intValue)
                     : s.kind == ValueKind::Float ? json(s.floatValue)
                                                  : json(s.textValue);
            entries.push_back({{"key", s.key}, {"kind", valueKindName(s.kind)}, {"value", v}});
        }
    return {{"ok", true}, {"store", entries}};
}

json AutomationSession::restart() {
    std::string error;
    if (!runtime_.restart(error)) return json{{"error", "restart: " + error}};
    // Cleared only after a restart that worked; a failed one returns above with the pointer still
    // held.
    held_ = false;
    return {{"ok", true}, {"scene", runtime_.engine().scene().name()}};
}

json AutomationSession::screenshot(const AutomationRequest& r) {
    std::string error;
    if (!runtime_.screenshot(r.file, error)) return fail(r, error);
    return {{"ok", true}, {"file", r.file}};
}

json AutomationSession::quit() {
    // Saved before the session is marked finished; without a store there is nothing to save and
    // quit still succeeds.
    if (KeyValueStore* store = runtime_.engine().store()) store->commit();
    finished_ = true;
    return {{"ok", true}};
}

// The switch has no default, so a compiler that checks enum switches can point out a command added
// without a case; such a command would reach the error at the end.
json AutomationSession::execute(const AutomationRequest& r) {
    using C = AutomationRequest::Command;
    switch (r.command) {
        case C::Wait:
            return wait(r);
        case C::Clock:
            return clock(r);
        case C::Tap:
            return tap(r);
        case C::Drag:
            return drag(r);
        case C::Press:
            return press(r);
        case C::Move:
            return move(r);
        case C::Release:
            return release(r);
        case C::Key:
            return key(r);
        case C::Wheel:
            return wheel(r);
        case C::Scene:
            return scene();
        case C::Store:
            return store();
        case C::Restart:
            return restart();
        case C::Screenshot:
            return screenshot(r);
        case C::Quit:
            return quit();
    }
    return fail(r, "not handled");
}

std::string AutomationSession::handle(const std::string& line) {
    // An empty line (a script's trailing newline) is no request; one of blanks alone is a request that
    // cannot be understood, and gets its answer.
    if (line.empty() || line == "\r") return {};
    if (line.find_first_not_of(" \t\r\n") == std::string::npos)
        return dumpLine(json{{"error", "an empty request: each line must be one JSON object"}});
    // Checked before parsing, so after a quit even a malformed line gets this answer.
    if (finished_) return dumpLine(json{{"error", "the session has ended"}});
    std::string error;
    auto request = AutomationRequest::parse(line, error);
    json answer;
    if (!request) {
        answer = {{"error", error}};
    } else if (!runtime_.running()) {
        answer = {{"error", "the game is not running"}};
    } else {
        answer = execute(*request);
        // The id is copied back as given, so a caller can match answers to requests; an id of null
        // counts as none.
        if (!request->id.is_null()) answer["id"] = request->id;
        // The game asked to quit (a confirmed exit): the session ends as the program would.
        if (!finished_ && runtime_.running() && runtime_.engine().quitRequested()) {
            // Steps run by this request may have set the flag. The store is committed here as in
            // quit, and "quit" is added to the answer so the caller knows that no more requests
            // will run.
            if (KeyValueStore* store = runtime_.engine().store()) store->commit();
            finished_ = true;
            answer["quit"] = true;
        }
    }
    return dumpLine(answer);
}

int AutomationSession::run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!finished_ && std::getline(in, line)) {
        std::string answer = handle(line);
        if (answer.empty()) continue;
        out << answer << '\n';
        // A caller may wait for each answer before sending its next line, so none may sit in the
        // buffer.
        out.flush();
    }
    // Covers input that ends without a quit request.
    if (runtime_.running())
        if (KeyValueStore* store = runtime_.engine().store()) store->commit();
    return 0;
}

}  // namespace lark
