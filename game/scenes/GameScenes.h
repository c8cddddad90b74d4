#pragma once
#include <string>

#include "game/content/ContentLoadResult.h"
#include "game/scenes/GameOptions.h"

namespace lark {
class SceneManager;
struct AppOptions;
}  // namespace lark

namespace lm {

// Registers the game's scenes and returns the name of the first one. Runs at every start of the program
// (a restart of the automation mode included), so it also puts the game's class-wide state back as a new
// process has it.
std::string registerGameScenes(lark::SceneManager& scenes, const lark::AppOptions& options);
std::string registerGameScenes(lark::SceneManager& scenes, const GameOptions& options);

// The content the scenes are built from, read once per folder (empty: the build's content folder).
const ContentLoadResult& sharedContent(const std::string& dir = "");

}  // namespace lm
