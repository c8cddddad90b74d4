#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace lm::testing {

// A private copy of the real content directory in a temporary folder, to break one thing at a time.
class ContentCopy {
public:
    ContentCopy();
    ~ContentCopy();
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    std::string dir() const { return dir_.string(); }
    void edit(const std::string& file, const std::function<void(nlohmann::json&)>& change);
    void write(const std::string& file, const std::string& text);
    std::string read(const std::string& file) const;
    void remove(const std::string& file);

private:
    std::filesystem::path dir_;
};

// A case description turned into a test name: "a missing file" gives "AMissingFile".
std::string testName(const std::string& what);

}  // namespace lm::testing
