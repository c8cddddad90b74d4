#pragma once

#include <iostream>
#include <ostream>
#include <string>

namespace lark {

class Clock;

// The analytics sink: each event becomes one JSON line in <directory>/analytics.log.
class Analytics {
public:
    // An empty directory disables it.
    explicit Analytics(std::string directory, std::ostream& log = std::cerr);

    void logEvent(const std::string& name);
    void logEvent(const std::string& name, const std::string& param, int value);

    bool isEnabled() const { return !directory_.empty(); }
    std::string path() const;
    // Stamps events with this clock (which must outlive the sink) instead of the system time.
    void useClock(const Clock* clock) { clock_ = clock; }

private:
    void append(const std::string& line);

    std::string directory_;
    std::ostream* log_;
    const Clock* clock_ = nullptr;
    bool failing_ = false;
};

}  // namespace lark
