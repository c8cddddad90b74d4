/*
 * Reads and writes the window's geometry as one JSON object. Loading checks each field it uses and
 * gives up at the first bad one, so the caller gets either a complete place or none. Saving writes
 * a neighbouring file first and renames it into place only after the stream reports no error.
 */
#include "engine/render/WindowPlace.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/platform/FilePath.h"

namespace lark {

namespace {

// Far enough for any arrangement of displays, near enough that arithmetic on it stays safe.
constexpr int maxOffset = 1000000;

// Changes out only on success. The range is tested in 64 bits before narrowing, so 4294967296 is
// refused instead of becoming 0; 1280.0 is refused too, since it parses as a float.
bool wholeNumber(const nlohmann::json& v, int lo, int hi, int& out) {
    if (!v.is_number_integer()) return false;
    long long n = v.get<long long>();
    if (n < lo || n > hi) return false;
    out = static_cast<int>(n);
    return true;
}

}  // namespace

std::optional<WindowPlace> WindowPlace::load(const std::string& file, std::ostream& log) {
    std::error_code ec;
    if (!std::filesystem::exists(filePath(file), ec)) return std::nullopt;
    std::ifstream in(filePath(file));
    // With exceptions off, a syntax error, an empty file or one that did not open gives a
    // discarded value, caught below.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    auto refuse = [&](const std::string& why) -> std::optional<WindowPlace> {
        log << "window: " << file << " " << why << "; the window opens at its usual size\n";
        return std::nullopt;
    };
    if (doc.is_discarded() || !doc.is_object()) return refuse("cannot be read");
    WindowPlace p;
    if (!doc.contains("width") || !wholeNumber(doc["width"], minSide, maxSide, p.width) ||
        !doc.contains("height") || !wholeNumber(doc["height"], minSide, maxSide, p.height))
        return refuse("has no usable size");
    // The position is optional but goes as a pair: x without y is refused.
    if (doc.contains("x") || doc.contains("y")) {
        if (!doc.contains("x") || !doc.contains("y") || !wholeNumber(doc["x"], -maxOffset, maxOffset, p.x) ||
            !wholeNumber(doc["y"], -maxOffset, maxOffset, p.y))
            return refuse("has an unusable position");
        p.positioned = true;
    }
    for (auto [key, flag] : {std::pair{"maximized", &p.maximized}, std::pair{"fullscreen", &p.fullscreen}}) {
        if (!doc.contains(key)) continue;
        if (!doc[key].is_boolean())
            return refuse(std::string("has a '") + key + "' that is not true or false");
        *flag = doc[key].get<bool>();
    }
    return p;
}

bool WindowPlace::save(const std::string& file, std::ostream& log) const {
    nlohmann::json doc{
        {"width", width}, {"height", height}, {"maximized", maximized}, {"fullscreen", fullscreen}};
    if (positioned) {
        doc["x"] = x;
        doc["y"] = y;
    }
    std::string part = file + ".part";
    {
        // The inner block closes the stream before the rename, which some platforms refuse for an
        // open file.
        std::ofstream out(filePath(part), std::ios::trunc);
        out << doc.dump(2) << '\n';
        // Pushes buffered bytes out now, so a full disk shows in the stream's state before it is
        // tested.
        out.flush();
        if (!out) {
            log << "window: cannot write " << part << "; the window's place is not kept\n";
            std::error_code ec;
            std::filesystem::remove(filePath(part), ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(filePath(part), filePath(file), ec);
    if (ec) {
        log << "window: cannot write " << file << " (" << ec.message()
            << "); the window's place is not kept\n";
        std::filesystem::remove(filePath(part), ec);
        return false;
    }
    return true;
}

}  // namespace lark
