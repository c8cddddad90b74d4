#pragma once
#include <memory>

#include "engine/core/EngineModule.h"

namespace lark {

class Engine;
class UiEventRouter;
class WorldPointerRouter;

// Latches fed input at the start of each frame, then routes interface events and world presses; after
// lateUpdate it re-lays canvases onto the moved camera.
class InputModule : public EngineModule {
public:
    InputModule();
    ~InputModule() override;
    static InputModule* install(Engine& engine);

    void beginFrame(float dt) override;
    void lateFrame(float dt) override;
    void sceneLoaded() override;

    UiEventRouter& ui() { return *ui_; }
    WorldPointerRouter& world() { return *world_; }

private:
    std::unique_ptr<UiEventRouter> ui_;
    std::unique_ptr<WorldPointerRouter> world_;
};

}  // namespace lark
