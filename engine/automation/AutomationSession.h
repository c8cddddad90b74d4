#pragma once
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/automation/AutomationRequest.h"
#include "engine/core/Math.h"

namespace lark {

class AppRuntime;
class GameObject;

// The automation mode: one JSON request per line in, one JSON answer per line out. A request that is
// malformed or cannot be carried out answers {"error": ...} and changes nothing.
class AutomationSession {
public:
    explicit AutomationSession(AppRuntime& runtime);

    // The answer to one line; empty for a blank line, which is not a request.
    std::string handle(const std::string& line);
    // Answers lines until quit or the end of the input, then commits the store. Returns the exit status.
    int run(std::istream& in, std::ostream& out);
    bool finished() const { return finished_; }

    static constexpr float frameSeconds = 1.0f / 60.0f;

    // The listing of the scene command, for tests and tools.
    static nlohmann::json describeScene(AppRuntime& runtime);
    static nlohmann::json describeObject(const GameObject& obj);

private:
    nlohmann::json execute(const AutomationRequest& r);
    // One function per request kind; each answers {"ok": true, ...} or an error naming the request.
    nlohmann::json wait(const AutomationRequest& r);
    nlohmann::json clock(const AutomationRequest& r);
    nlohmann::json tap(const AutomationRequest& r);
    nlohmann::json drag(const AutomationRequest& r);
    nlohmann::json press(const AutomationRequest& r);
    nlohmann::json move(const AutomationRequest& r);
    nlohmann::json release(const AutomationRequest& r);
    nlohmann::json key(const AutomationRequest& r);
    nlohmann::json wheel(const AutomationRequest& r);
    nlohmann::json scene();
    nlohmann::json store();
    nlohmann::json restart();
    nlohmann::json screenshot(const AutomationRequest& r);
    nlohmann::json quit();
    static nlohmann::json fail(const AutomationRequest& r, const std::string& why);
    // The target's screen point in pixels, or false with a message.
    bool resolve(const AutomationTarget& t, Vec2& screen, std::string& error) const;
    void frames(int count);

    AppRuntime& runtime_;
    bool held_ = false;
    Vec2 pointer_;
    bool finished_ = false;
};

}  // namespace lark
