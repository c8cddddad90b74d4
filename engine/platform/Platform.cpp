#include "engine/platform/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#ifdef _WIN32
#include <windows.h>
#endif

#include "engine/platform/FilePath.h"

namespace lark {

namespace {

#ifdef _WIN32
// SDL hands out its folders in UTF-8. Our own files open them whole (filePath, and the manifest's UTF-8
// code page for the C runtime), but Windows before 10 1903 ignores that code page, and a few readers still
// give std::filesystem a narrow string: the per-user folder and the program's own, named outside ASCII (a
// Vietnamese user name), are reached by their short 8.3 names, which are ASCII. Where the volume keeps no
// short names the path stays as it is.
std::string reachable(const std::string& utf8) {
    auto ascii = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c < 0x80; });
    };
    if (ascii(utf8)) return utf8;
    std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    std::wstring shortName(GetShortPathNameW(wide.c_str(), nullptr, 0), L'\0');
    if (shortName.empty() ||
        !GetShortPathNameW(wide.c_str(), shortName.data(), static_cast<DWORD>(shortName.size())))
        return utf8;
    std::string narrow;
    for (wchar_t c : shortName) {
        if (c == 0) break;
        if (c >= 0x80) return utf8;
        narrow += static_cast<char>(c);
    }
    return narrow;
}
#else
std::string reachable(const std::string& path) {
    return path;
}
#endif

}  // namespace

std::string defaultDataDirectory() {
    if (char* pref = SDL_GetPrefPath("Larkmeadow", "Larkmeadow")) {
        std::string dir = reachable(pref);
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
        std::string b = p ? reachable(p) : "";
        SDL_free(p);
        return b;
    }();
    if (base.empty()) return {};
    std::error_code ec;
    std::filesystem::path found = (filePath(base) / filePath(relative)).lexically_normal();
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
