/*
 * Gives a test its own copy of the content files, which it can read, edit, overwrite or remove
 * without touching the real ones. The copy lives as long as the object.
 */
#include "ContentCopy.h"

#include <atomic>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

#include "game/content/ContentLoader.h"

namespace lm::testing {

namespace fs = std::filesystem;

// Process id plus a shared counter keeps copies apart, across parallel processes and within one.
ContentCopy::ContentCopy() {
    static std::atomic<int> counter{0};
    dir_ = fs::temp_directory_path() /
           ("lark-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A crashed run with the same process id may have left files here.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Subfolders are not copied, just the regular files at the top.
    for (const auto& entry : fs::directory_iterator(defaultContentDir()))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), dir_ / entry.path().filename());
}

ContentCopy::~ContentCopy() {
    // With an error code the removal doesn't throw, which in a destructor would end the program.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

// A missing file reads as an empty string, which makes the parse in edit throw.
std::string ContentCopy::read(const std::string& file) const {
    std::ifstream in(dir_ / file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ContentCopy::write(const std::string& file, const std::string& text) {
    std::ofstream out(dir_ / file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + (dir_ / file).string());
}

void ContentCopy::edit(const std::string& file, const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json doc = nlohmann::json::parse(read(file));
    change(doc);
    write(file, doc.dump(1));
}

void ContentCopy::remove(const std::string& file) {
    fs::remove(dir_ / file);
}

// Any run of other characters is dropped and raises the next letter: "no-op 2x" gives "NoOp2x".
std::string testName(const std::string& what) {
    std::string out;
    bool upper = true;
    for (char ch : what) {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
            upper = false;
        } else {
            upper = true;
        }
    }
    return out;
}

}  // namespace lm::testing
