#include "game/ads/watchvideo.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace lm {

namespace {

lark::GameObject* at(const std::vector<lark::Handle<lark::GameObject>>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[i].get() : nullptr;
}

void hide(lark::GameObject* obj) {
    if (obj) obj->setActive(false);
}

}  // namespace

void watchvideo::awake() {
    instance = this;
}

void watchvideo::onDestroy() {
    if (instance == this) instance.reset();
}

void watchvideo::unlockBuildButton() {
    hide(at(Buildunlockimage, 0));
    if (lark::GameObject* b = at(buildbutton, 1))
        if (auto* button = b->getComponent<lark::Button>()) button->interactable = true;
    hide(at(rewardedbutn, 0));
}

}  // namespace lm
