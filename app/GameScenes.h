#pragma once
#include <string>

#include "engine/automation/AppOptions.h"

namespace lark {
class SceneManager;
}

// The game's side of the program: registers every scene and returns the name of the first one. It runs at
// every start, the automation mode's restart included, so the game resets its class-wide state here too.
std::string registerGameScenes(lark::SceneManager& scenes, const lark::AppOptions& options);
