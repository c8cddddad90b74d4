#pragma once
#include <iosfwd>
#include <optional>
#include <string>

namespace lark {

// Where the desktop window stood and how large it was, kept between runs in a small file of the per-user
// data folder (not in the save: it belongs to the computer, not to the farm).
struct WindowPlace {
    int width = 1280, height = 720;  // the window's size when neither maximised nor full screen
    bool positioned = false;         // x and y are known
    int x = 0, y = 0;
    bool maximized = false;
    bool fullscreen = false;

    static constexpr int minSide = 64, maxSide = 16384;
    static constexpr const char* fileName = "window.json";

    // Null when there is no file; a damaged file or values out of range give null with a message.
    static std::optional<WindowPlace> load(const std::string& file, std::ostream& log);
    // Written whole or not at all (a file beside it, then renamed over it).
    bool save(const std::string& file, std::ostream& log) const;
};

}  // namespace lark
