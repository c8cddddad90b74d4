#pragma once
#include <optional>
#include <string>

#include "game/content/GameContent.h"

namespace lm {

// Either the loaded content or one message naming the file and the record that stopped the load.
struct ContentLoadResult {
    std::optional<GameContent> content;
    std::string error;

    bool ok() const { return content.has_value(); }
};

}  // namespace lm
