#pragma once
#include <string>
#include <vector>

#include "game/content/GameContent.h"

namespace lm::testing {

// Walks every record of loaded content against the rules the game relies on and returns one message per
// broken rule, naming the file and the record ("shop.json: objNha 9 \"thomay\": ..."). Empty when sound.
std::vector<std::string> contentViolations(const GameContent& content);

// The stored keys the content can give rise to, across every key family, each with the family and the
// numbers or names that built it; a key built twice from different origins is a collision.
std::vector<std::string> keyCollisions(const GameContent& content);

}  // namespace lm::testing
