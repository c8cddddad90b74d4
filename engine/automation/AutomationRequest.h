#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace lark {

// Where a pointer request acts: a world point, a screen point in reference pixels, or an object's centre.
struct AutomationTarget {
    enum class Kind { World, Screen, Object } kind = Kind::Screen;
    Vec2 point;
    int objectId = 0;
};

// One line of the automation protocol, checked whole before anything runs.
struct AutomationRequest {
    enum class Command {
        Wait,
        Clock,
        Tap,
        Drag,
        Press,
        Move,
        Release,
        Key,
        Wheel,
        Scene,
        Store,
        Restart,
        Screenshot,
        Quit
    };
    Command command = Command::Wait;
    std::string name;  // the command as written
    double seconds = 0;
    std::optional<std::string> clockSet;
    std::optional<double> clockAdvance;
    AutomationTarget at;
    std::vector<AutomationTarget> path;
    std::string key;
    double notches = 0;  // wheel: + zooms in
    std::string file;
    nlohmann::json id;  // echoed in the answer when given

    // Null with a message for a line that is not a well-formed request.
    static std::optional<AutomationRequest> parse(const std::string& line, std::string& error);

    static constexpr double maxWaitSeconds = 86400;
    static constexpr double maxGestureSeconds = 600;
    // Arrays and objects inside one another; a request needs four.
    static constexpr int maxNesting = 32;
};

}  // namespace lark
