#pragma once
#include <string>

#include "game/content/ContentLoadResult.h"

namespace lm {

// Reads every content file of dir into records. A missing, malformed or inconsistent file gives back
// a message naming the file and the record instead; nothing is thrown past this call.
ContentLoadResult loadContent(const std::string& dir);

// The content directory the build was made with.
std::string defaultContentDir();

}  // namespace lm
