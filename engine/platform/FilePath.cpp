#include "engine/platform/FilePath.h"

namespace lark {

std::filesystem::path filePath(const std::string& utf8) {
#ifdef _WIN32
    try {
        return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
    } catch (const std::filesystem::filesystem_error&) {
        // Not UTF-8 at all: the bytes as the library reads them, which at least never throws.
        return std::filesystem::path(utf8);
    }
#else
    return std::filesystem::path(utf8);
#endif
}

bool isFile(const std::string& utf8) {
    std::error_code ec;
    return std::filesystem::is_regular_file(filePath(utf8), ec);
}

}  // namespace lark
