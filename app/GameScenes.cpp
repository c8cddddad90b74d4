/*
 * Forwards scene registration to the game's own code and returns its answer.
 */
#include "app/GameScenes.h"

#include "game/scenes/GameScenes.h"

std::string registerGameScenes(lark::SceneManager& scenes, const lark::AppOptions& options) {
    return lm::registerGameScenes(scenes, options);
}
