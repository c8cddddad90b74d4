/*
 * Turns one line of text into a checked AutomationRequest without carrying anything out. parse()
 * measures the nesting, parses the JSON, finds the command by its name and then validates the
 * fields that command uses. The read helpers handle points, targets and durations and report a
 * reason on failure, to which parse() adds the command's name. A caller gets either a request
 * whose fields have passed these checks, or nullopt with a message.
 */
#include "engine/automation/AutomationRequest.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>

namespace lark {

using nlohmann::json;

namespace {

bool readPoint(const json& j, Vec2& out) {
    // The types are tested first because get<double>() throws on a value that is not a number.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    double x = j[0].get<double>(), y = j[1].get<double>();
    // Checked as doubles, before the narrowing: a value such as 1e300 does not fit in a float.
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1e7 || std::abs(y) > 1e7) return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

bool readTarget(const json& j, AutomationTarget& out, std::string& error) {
    const char* shape = "a target is {\"world\":[x,y]}, {\"screen\":[x,y]} or {\"object\":ID}";
    // Exactly one key is allowed, so a target with both "world" and "screen" is refused instead of
    // one of them quietly winning.
    if (!j.is_object() || j.size() != 1) {
        error = shape;
        return false;
    }
    if (j.contains("world") || j.contains("screen")) {
        bool world = j.contains("world");
        out.kind = world ? AutomationTarget::Kind::World : AutomationTarget::Kind::Screen;
        if (!readPoint(world ? j["world"] : j["screen"], out.point)) {
            error = std::string("\"") + (world ? "world" : "screen") + "\" needs two numbers";
            return false;
        }
        return true;
    }
    if (j.contains("object")) {
        const json& id = j["object"];
        // True for signed and unsigned integers, but not for 5.0. The parser stores numbers
        // without a minus sign as unsigned, so the range test has a branch for each: 2147483648
        // fails the first, -5 passes the second.
        if (!id.is_number_integer()) {
            error = "\"object\" needs an object id (a whole number)";
            return false;
        }
        // A larger number would wrap to another object's id.
        bool fits = id.is_number_unsigned()
                        ? id.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                        : id.get<std::int64_t>() >= INT_MIN && id.get<std::int64_t>() <= INT_MAX;
        if (!fits) {
            error = "\"object\" " + id.dump() + " is not an object id (ids go up to " +
                    std::to_string(INT_MAX) + ")";
            return false;
        }
        out.kind = AutomationTarget::Kind::Object;
        out.objectId = id.get<int>();
        return true;
    }
    error = shape;
    return false;
}

bool readSeconds(const json& req, const char* field, double max, bool required, double fallback, double& out,
                 std::string& error) {
    // Only an absent field gets the fallback. One that is present but null goes on to the number
    // check and is refused.
    if (!req.contains(field)) {
        if (required) {
            error = std::string("\"") + field + "\" is missing";
            return false;
        }
        out = fallback;
        return true;
    }
    const json& v = req[field];
    // Both ends are allowed, so 0 seconds is valid. The type test comes first because
    // get<double>() throws on other types.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > max) {
        error = std::string("\"") + field + "\" must be a number of seconds from 0 to " +
                std::to_string(static_cast<long>(max));
        return false;
    }
    out = v.get<double>();
    return true;
}

// The deepest nesting of arrays and objects in the line, counted before parsing: the parser recurses
// once per level, so a line nested thousands deep would exhaust the stack.
int nestingDepth(const std::string& line) {
    // Brackets inside strings are text and do not count: {"a":[1,"[["]} has a depth of 2.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string early.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            // A stray closing bracket can take depth below zero and hide later openers, but the
            // parser gives up at that bracket and never reaches them.
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<AutomationRequest> AutomationRequest::parse(const std::string& line, std::string& error) {
    // Has to come before json::parse(), which is what the limit protects.
    if (nestingDepth(line) > maxNesting) {
        error = "malformed request: nested deeper than " + std::to_string(maxNesting) + " levels";
        return std::nullopt;
    }
    // The false turns exceptions off; bad text comes back as a discarded value, tested next.
    json req = json::parse(line, nullptr, false);
    if (req.is_discarded()) {
        error = "malformed request: not JSON";
        return std::nullopt;
    }
    if (!req.is_object()) {
        error = "malformed request: a request is a JSON object";
        return std::nullopt;
    }
    // On a non-const object operator[] would insert a missing key as null, so contains() goes
    // first here and for the fields below.
    if (!req.contains("cmd") || !req["cmd"].is_string()) {
        error = "malformed request: \"cmd\" is missing";
        return std::nullopt;
    }
    static const std::map<std::string, Command> commands{
        {"wait", Command::Wait},       {"clock", Command::Clock},     {"tap", Command::Tap},
        {"drag", Command::Drag},       {"press", Command::Press},     {"move", Command::Move},
        {"release", Command::Release}, {"key", Command::Key},         {"scene", Command::Scene},
        {"store", Command::Store},     {"restart", Command::Restart}, {"screenshot", Command::Screenshot},
        {"wheel", Command::Wheel},     {"quit", Command::Quit}};
    AutomationRequest r;
    r.name = req["cmd"].get<std::string>();
    auto found = commands.find(r.name);
    if (found == commands.end()) {
        error = "unknown command '" + r.name + "'";
        return std::nullopt;
    }
    r.command = found->second;
    // Kept as raw JSON, so an id of whatever type is accepted unchanged.
    if (req.contains("id")) r.id = req["id"];

    // Writes the message and returns nullopt in one step, giving for example: tap: "at" is
    // missing.
    auto fail = [&](const std::string& why) {
        error = r.name + ": " + why;
        return std::nullopt;
    };
    std::string why;
    switch (r.command) {
        case Command::Wait:
            // Wait has no default length; a drag without "seconds" takes 0.3 and a key press 0.05.
            if (!readSeconds(req, "seconds", maxWaitSeconds, true, 0, r.seconds, why)) return fail(why);
            break;
        case Command::Clock:
            // Giving neither field is accepted as well, and then no clock change is recorded.
            if (req.contains("set") && req.contains("advance"))
                return fail("give \"set\" or \"advance\", not both");
            if (req.contains("set")) {
                // Only the type is checked here; whether the text is a real date is left open.
                if (!req["set"].is_string()) return fail("\"set\" needs an ISO 8601 date and time");
                r.clockSet = req["set"].get<std::string>();
            } else if (req.contains("advance")) {
                const json& a = req["advance"];
                // Negative values pass, so the request can ask for the clock to go back.
                if (!a.is_number() || !std::isfinite(a.get<double>()) || std::abs(a.get<double>()) > 1e10)
                    return fail("\"advance\" needs a number of seconds");
                r.clockAdvance = a.get<double>();
            }
            break;
        case Command::Tap:
        case Command::Press:
        case Command::Move:
            if (!req.contains("at")) return fail("\"at\" is missing");
            if (!readTarget(req["at"], r.at, why)) return fail(why);
            break;
        case Command::Drag: {
            if (!req.contains("path") || !req["path"].is_array() || req["path"].size() < 2)
                return fail("\"path\" needs a list of at least two targets");
            // One bad target refuses the whole drag, so a path is never cut short.
            for (const json& t : req["path"]) {
                AutomationTarget target;
                if (!readTarget(t, target, why)) return fail(why);
                r.path.push_back(target);
            }
            if (!readSeconds(req, "seconds", maxGestureSeconds, false, 0.3, r.seconds, why)) return fail(why);
            break;
        }
        case Command::Key:
            if (!req.contains("name") || !req["name"].is_string()) return fail("\"name\" is missing");
            r.key = req["name"].get<std::string>();
            if (r.key != "back") return fail("unknown key '" + r.key + "' (the back key is \"back\")");
            if (!readSeconds(req, "seconds", maxGestureSeconds, false, 0.05, r.seconds, why))
                return fail(why);
            break;
        case Command::Wheel: {
            if (!req.contains("at")) return fail("\"at\" is missing");
            if (!readTarget(req["at"], r.at, why)) return fail(why);
            // A missing field becomes a null value, which fails the number check below and gets
            // the same message as a wrong one. The reference keeps that temporary alive until the
            // end of the case.
            const json& n = req.contains("notches") ? req["notches"] : json();
            // Fractions such as 0.5 are accepted; 0 is refused because it would not turn the
            // wheel.
            if (!n.is_number() || !std::isfinite(n.get<double>()) || n.get<double>() == 0 ||
                std::abs(n.get<double>()) > 100)
                return fail("\"notches\" needs a number from -100 to 100, not 0 (+ zooms in)");
            r.notches = n.get<double>();
            break;
        }
        case Command::Screenshot:
            // The order matters: get<std::string>() throws unless the value is known to be a
            // string.
            if (!req.contains("file") || !req["file"].is_string() || req["file"].get<std::string>().empty())
                return fail("\"file\" needs a file name");
            r.file = req["file"].get<std::string>();
            break;
        // Scene, Store, Restart and Quit need nothing beyond "cmd". Extra fields are ignored, here
        // and in the other commands.
        default:
            break;
    }
    return r;
}

}  // namespace lark
