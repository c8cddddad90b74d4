/*
 * Registers the game's scenes with the scene manager and keeps the loaded content for them.
 * Registration resets static game state and sets the label table, then returns the name of the
 * loading scene. The farm's callback fetches the content when the scene is built and shows an
 * error scene if the load failed.
 */
#include "game/scenes/GameScenes.h"

#include <iostream>
#include <map>

#include "engine/audio/ClipBank.h"
#include "engine/automation/AppOptions.h"
#include "engine/core/SceneManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MyAdvertisement.h"
#include "game/content/ContentLoader.h"
#include "game/core/TouchCamera.h"
#include "game/core/Until.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/MenuScenes.h"
#include "game/ui/LanguageControll.h"

namespace lm {

// Failed loads are kept too, so a folder is read and its error printed just once per run. An empty
// dir is replaced before the lookup and shares the default folder's entry. The returned reference
// stays valid, since std::map does not move its elements when others are added.
const ContentLoadResult& sharedContent(const std::string& dir) {
    static std::map<std::string, ContentLoadResult> loaded;
    std::string folder = dir.empty() ? defaultContentDir() : dir;
    auto it = loaded.find(folder);
    if (it == loaded.end()) {
        it = loaded.emplace(folder, loadContent(folder)).first;
        if (!it->second.ok()) std::cerr << "content: " << it->second.error << "\n";
    }
    // The sounds are shaped by the same folder's sounds file, whichever folder the farm was built from.
    static std::string soundsFrom;
    // Reloads the sounds only when the folder differs from the last one used.
    if (soundsFrom != folder) {
        lark::ClipBank::shared().load(folder + "/sounds.json");
        soundsFrom = folder;
    }
    return it->second;
}

std::string registerGameScenes(lark::SceneManager& scenes, const GameOptions& options) {
    Until::resetFlags();
    TouchCamera::checkCamFollow = false;
    Until::interstitialRequest = &MyAdvertisement::ShowFullNormal;
    // The menus' labels translate by the same table as the farm's, so it is set before any scene is built.
    const ContentLoadResult& labels = sharedContent(options.contentDir);
    LanguageControll::table = labels.ok() ? &labels.content->labels : nullptr;
    scenes.registerScene(LoadingScene::name, [](lark::Scene& scene) { LoadingScene::build(scene); });
    scenes.registerScene(MainMenuScene::name, [](lark::Scene& scene) { MainMenuScene::build(scene); });
    scenes.registerScene(ThankScene::name, [](lark::Scene& scene) { ThankScene::build(scene); });
    // The options are captured by value because the scene may be built after the caller's object
    // is gone.
    scenes.registerScene(GamePlayScene::name, [options](lark::Scene& scene) {
        const ContentLoadResult& content = sharedContent(options.contentDir);
        if (!content.ok()) {
            GamePlayScene::buildContentError(scene, content.error);
            return;
        }
        GamePlayScene::build(scene, *content.content, options);
    });
    return LoadingScene::name;
}

std::string registerGameScenes(lark::SceneManager& scenes, const lark::AppOptions& options) {
    GameOptions game;
    game.dev = options.dev;
    game.contentDir = options.contentDir;
    return registerGameScenes(scenes, game);
}

}  // namespace lm
