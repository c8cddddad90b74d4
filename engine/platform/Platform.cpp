#include "engine/platform/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace lark {

std::string defaultDataDirectory() {
    if (char* pref = SDL_GetPrefPath("Larkmeadow", "Larkmeadow")) {
        std::string dir = pref;
        SDL_free(pref);
        while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
        if (!dir.empty()) return dir;
    }
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/larkmeadow";
    return ".";
}

std::string besideProgram(const std::string& relative) {
    static const std::string base = [] {
        char* p = SDL_GetBasePath();
        std::string b = p ? p : "";
        SDL_free(p);
        return b;
    }();
    if (base.empty()) return {};
    std::error_code ec;
    std::filesystem::path found = (std::filesystem::path(base) / relative).lexically_normal();
    return std::filesystem::exists(found, ec) ? found.string() : std::string();
}

namespace {

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return p == std::tolower(static_cast<unsigned char>(t)); });
}

}  // namespace

bool openUrl(const std::string& url) {
    // The system's opener also runs local files and other schemes: only web links are passed on.
    const std::size_t scheme = startsWithNoCase(url, "https://")  ? 8
                               : startsWithNoCase(url, "http://") ? 7
                                                                  : 0;
    const bool clean =
        std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (scheme == 0 || url.size() == scheme || !clean) return false;
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace lark

#include "engine/platform/LinkService.h"

namespace lark {

bool SystemLinkService::open(const std::string& url) {
    return openUrl(url);
}

}  // namespace lark
