#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lark {

// The command line of the program: where the save lives, language, wall clock and seed, and the run mode.
struct AppOptions {
    std::string dataDir;   // empty: the per-user data folder
    std::string language;  // "", "en" or "vi"
    std::string clock;     // ISO 8601, empty: the system clock
    std::optional<std::uint32_t> seed;
    std::string screenshot;  // offscreen: run `frames` frames, save this PNG, exit
    int frames = 0;          // 0: unset (1 with --screenshot, run on without)
    bool automation = false;
    // --window WxH: the window's size in pixels; for --screenshot and --automation the size drawn and laid
    // out for. 0: the size remembered from the last run (offscreen: 1280 x 720).
    int windowWidth = 0, windowHeight = 0;
    bool dev = false;
    bool redraw = false;        // draw every frame, even one that looks like the last (for measuring)
    bool legacyRender = false;  // the drawing path before it was made cheap (for side-by-side measuring)
    std::string contentDir;     // the game's data folder; the program fills it in when the option is absent
    std::string scene;          // empty: the first scene the game registers
    bool houseAds = false;      // --ads house: the house banner and interstitial cards, for checking the flow
    std::string exportFile;     // writes the farm to this file and exits
    std::string importFile;  // replaces the farm with this file (the current one kept in backups/) and exits

    // False with a message for bad or unknown arguments; --help gives false with the usage as the message.
    static bool parse(const std::vector<std::string>& args, AppOptions& out, std::string& error);
    static bool parse(int argc, char** argv, AppOptions& out, std::string& error);
    static std::string usage();
};

}  // namespace lark
