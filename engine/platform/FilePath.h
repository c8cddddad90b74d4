#pragma once

#include <filesystem>
#include <string>

namespace lark {

// The program keeps every path as UTF-8 text. The C++ library on Windows reads a narrow string through the
// C runtime's locale whatever the code page, so a folder named outside ASCII ("C:\Users\Nguyễn") would be
// misread and another made: every path handed to std::filesystem comes through here.
std::filesystem::path filePath(const std::string& utf8);
// Whether `utf8` names a regular file.
bool isFile(const std::string& utf8);

}  // namespace lark
