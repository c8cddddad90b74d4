#pragma once
#include <string>
#include <vector>

namespace lark {

// Opens outside web links; tests put a recorder in its place.
class LinkService {
public:
    virtual ~LinkService() = default;
    virtual bool open(const std::string& url) = 0;
};

// The system browser, through openUrl (web links only).
class SystemLinkService : public LinkService {
public:
    bool open(const std::string& url) override;
};

// Keeps the links asked for and opens nothing.
class RecordingLinkService : public LinkService {
public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

}  // namespace lark
