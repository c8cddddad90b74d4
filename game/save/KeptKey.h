#pragma once
#include <charconv>
#include <string>

namespace lm {

// A stored key (prefix, name, number, suffix) built in one kept buffer: running countdowns read their keys
// every second, and a new string each time would allocate in those frames. The key holds only until the
// next call; the store copies what it keeps.
inline const std::string& keptKey(const char* prefix, const std::string& name, int number,
                                  const char* suffix = "") {
    thread_local std::string key;
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    key.assign(prefix);
    key += name;
    key.append(digits, end);
    key += suffix;
    return key;
}

}  // namespace lm
