/*
 * Runs a registered builder on a scene once that scene has been cleared; an unknown name leaves
 * the scene untouched.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Scene.h"

namespace lark {

bool SceneManager::loadNow(Scene& scene, const std::string& name) {
    pending_.clear();
    auto it = builders_.find(name);
    if (it == builders_.end()) return false;
    scene.clearForLoad(name);
    // A copy, so replacing this name's entry while the builder runs does not destroy it.
    Builder builder = it->second;
    scene.build([&] { builder(scene); });
    return true;
}

}  // namespace lark
