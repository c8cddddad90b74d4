#pragma once

#include <string>

namespace lark {

// The per-user folder for the save and the logs, without a trailing slash.
std::string defaultDataDirectory();
// Opens a web link in the system browser; only http and https links are opened.
bool openUrl(const std::string& url);

}  // namespace lark
