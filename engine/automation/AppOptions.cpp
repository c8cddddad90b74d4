/*
 * Turns the command line into an AppOptions. The argc/argv overload drops the program name and
 * passes the rest to the vector overload, which walks the arguments once, checks each value as it
 * meets it and finally checks the run modes against each other. Everything is gathered in a local
 * copy, so `out` changes only when the whole line is accepted. When an option is repeated, the
 * later value wins.
 */
#include "engine/automation/AppOptions.h"

#include <charconv>

#include "engine/platform/Clock.h"

namespace lark {

std::string AppOptions::usage() {
    return "usage: larkmeadow [--data-dir DIR] [--lang en|vi] [--clock 2026-12-23T10:00:00] [--seed N]\n"
           "                  [--screenshot FILE.png [--frames N]] [--automation] [--dev] [--content-dir "
           "DIR]\n"
           "                  [--scene NAME]  (start at this scene instead of the first)\n"
           "                  [--window WxH]  (the window's size in pixels, e.g. 1280x800; also offscreen)\n"
           "                  [--ads house]   (show the house banner and interstitial cards)\n"
           "                  [--redraw] [--legacy-render]   (measuring: draw every frame; the old "
           "drawing)\n"
           "       larkmeadow [--data-dir DIR] --export FILE | --import FILE\n";
}

bool AppOptions::parse(int argc, char** argv, AppOptions& out, std::string& error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args, out, error);
}

namespace {

template <class T>
bool number(const std::string& text, T& out) {
    // The whole text has to be used up: "12px" stops at the p and is refused, as are an empty
    // text, a leading space and a plus sign. A value too large for T comes back as an error code,
    // not a wrapped number.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "1280x800": two whole numbers of pixels, each from 64 to 16384.
bool windowSize(const std::string& text, int& w, int& h) {
    // Splits at the first x, so "1280x800x2" leaves "800x2" for the height, which number()
    // refuses.
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    // Parsed into locals so that w and h keep their values unless both numbers pass.
    int a = 0, b = 0;
    if (!number(text.substr(0, x), a) || !number(text.substr(x + 1), b)) return false;
    if (a < 64 || b < 64 || a > 16384 || b > 16384) return false;
    w = a;
    h = b;
    return true;
}

}  // namespace

bool AppOptions::parse(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i], value;
        bool inlineValue = false;
        // Accepts "--lang=en" as well as "--lang en". Only the first equals sign splits, so
        // "--data-dir=a=b" gives the value "a=b".
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        // Stepping i past the value keeps the loop from reading it as an option. The next argument
        // is taken as it stands, even when it begins with dashes, and an inline value may be
        // empty, so the branches check what they get.
        auto takeValue = [&]() {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        // Ends the parse at once; arguments after it are not looked at.
        if (arg == "--help" || arg == "-h") {
            error = usage();
            return false;
        } else if (arg == "--automation" || arg == "--dev" || arg == "--redraw" || arg == "--legacy-render") {
            // Without this "--dev=0" would switch dev on. The conditional below then picks the one
            // field to set.
            if (inlineValue) {
                error = arg + " takes no value";
                return false;
            }
            (arg == "--dev"          ? o.dev
             : arg == "--redraw"     ? o.redraw
             : arg == "--automation" ? o.automation
                                     : o.legacyRender) = true;
        } else if (arg == "--export" || arg == "--import") {
            if (!takeValue()) return false;
            // An empty exportFile or importFile means the option was not given, so "--export="
            // would otherwise start a normal run.
            if (value.empty()) {
                error = arg + " needs a file";
                return false;
            }
            (arg == "--export" ? o.exportFile : o.importFile) = value;
        } else if (arg == "--data-dir" || arg == "--content-dir" || arg == "--screenshot" ||
                   arg == "--scene") {
            if (!takeValue()) return false;
            // Empty stands for the default in these fields too, and an empty value would be lost
            // without a message.
            if (value.empty()) {
                error = arg + " needs a non-empty value";
                return false;
            }
            (arg == "--data-dir"      ? o.dataDir
             : arg == "--content-dir" ? o.contentDir
             : arg == "--scene"       ? o.scene
                                      : o.screenshot) = value;
        } else if (arg == "--ads") {
            if (!takeValue()) return false;
            if (value != "house" && value != "none") {
                error = "--ads must be house or none, not '" + value + "'";
                return false;
            }
            o.houseAds = value == "house";
        } else if (arg == "--lang") {
            if (!takeValue()) return false;
            if (value != "en" && value != "vi") {
                error = "--lang must be en or vi, not '" + value + "'";
                return false;
            }
            o.language = value;
        } else if (arg == "--clock") {
            if (!takeValue()) return false;
            // The probe only tests the text, which is stored as typed. AppRuntime::start() parses
            // it again and ignores the result, so a bad date has to be caught here.
            Clock probe;
            if (!probe.setIso(value)) {
                error = "--clock needs a date and time like 2026-12-23T10:00:00, not '" + value + "'";
                return false;
            }
            o.clock = value;
        } else if (arg == "--seed") {
            if (!takeValue()) return false;
            // The 32-bit type sets the range: 4294967296 overflows and "-1" does not parse. 0 is a
            // real seed, since the optional field tells it from no seed.
            std::uint32_t seed = 0;
            if (!number(value, seed)) {
                error = "--seed must be a whole number from 0 to 4294967295, not '" + value + "'";
                return false;
            }
            o.seed = seed;
        } else if (arg == "--window") {
            if (!takeValue()) return false;
            if (!windowSize(value, o.windowWidth, o.windowHeight)) {
                error =
                    "--window needs a width and a height in pixels from 64 to 16384, like 1280x800, not '" +
                    value + "'";
                return false;
            }
        } else if (arg == "--frames") {
            if (!takeValue()) return false;
            int frames = 0;
            // 0 is refused because in `frames` it means unset.
            if (!number(value, frames) || frames < 1 || frames > 1000000) {
                error = "--frames must be a whole number from 1 to 1000000, not '" + value + "'";
                return false;
            }
            o.frames = frames;
        } else {
            // Quotes args[i] rather than arg, which may have lost its "=value" part above.
            error = "unknown option '" + args[i] + "'\n" + usage();
            return false;
        }
    }
    // Each test counts as 0 or 1, so the sum is the number of modes asked for: --export with
    // --automation gives 2 and is refused. None at all is the normal run.
    if (!o.exportFile.empty() + !o.importFile.empty() + o.automation + !o.screenshot.empty() > 1) {
        error = "--export, --import, --automation and --screenshot do not go together";
        return false;
    }
    out = o;
    return true;
}

}  // namespace lark
