#pragma once
#include <string>

namespace lm {

// Start options of the game that change what the scenes contain.
struct GameOptions {
    // Developer aids: the level-up test object and a fresh start past the tutorial.
    bool dev = false;
    // Where the content files are; empty: the build's content folder.
    std::string contentDir;
};

}  // namespace lm
