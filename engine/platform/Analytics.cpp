#include "engine/platform/Analytics.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Clock.h"
#include "engine/platform/FilePath.h"

namespace lark {

Analytics::Analytics(std::string directory, std::ostream& log)
    : directory_(std::move(directory)), log_(&log) {}

std::string Analytics::path() const {
    return isEnabled() ? (filePath(directory_) / "analytics.log").string() : std::string();
}

void Analytics::logEvent(const std::string& name) {
    if (!isEnabled()) return;
    nlohmann::json event = {{"event", name}, {"time", (clock_ ? *clock_ : Clock()).isoUtc()}};
    // Names come from code and content; a stray invalid byte must not cost the event.
    append(event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void Analytics::logEvent(const std::string& name, const std::string& param, int value) {
    if (!isEnabled()) return;
    nlohmann::json event = {
        {"event", name}, {"params", {{param, value}}}, {"time", (clock_ ? *clock_ : Clock()).isoUtc()}};
    append(event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void Analytics::append(const std::string& line) {
    std::error_code ec;
    std::filesystem::create_directories(filePath(directory_), ec);
    std::ofstream out(filePath(path()), std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    if (!out) {
        // Analytics must never stop the game; say it once per run of failures.
        if (!failing_) *log_ << "Analytics: cannot write to " << path() << "; events are dropped.\n";
        failing_ = true;
        return;
    }
    failing_ = false;
}

}  // namespace lark
