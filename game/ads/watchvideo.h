#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lark {
class GameObject;
}

namespace lm {

// The building-button unlock: a video opens one building button of the shop before its level, until the
// scene is left (nothing is stored).
class watchvideo : public lark::Behaviour {
public:
    static inline lark::Handle<watchvideo> instance;

    std::vector<lark::Handle<lark::GameObject>> Buildunlockimage;
    std::vector<lark::Handle<lark::GameObject>> buildbutton;
    std::vector<lark::Handle<lark::GameObject>> rewardedbutn;

    void awake() override;
    void onDestroy() override;
    // The video button shows only while its building button is locked and the tutorial is over.
    void update() override;
    void unlockBuildButton();
};

}  // namespace lm
