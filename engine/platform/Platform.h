#pragma once

#include <string>

namespace lark {

// The per-user folder for the save and the logs, without a trailing slash.
std::string defaultDataDirectory();
// `relative` inside the running program's folder when it exists there (an installed or unpacked game
// carries its data beside the program), else "".
std::string besideProgram(const std::string& relative);
// Opens a web link in the system browser; only http and https links are opened.
bool openUrl(const std::string& url);

}  // namespace lark
