/*
 * Runs the input steps of a frame in order: latch the fed events, sync the canvases, then let the
 * interface router and the world router read the same latched state.
 */
#include "engine/input/InputModule.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/UiEventRouter.h"
#include "engine/input/WorldPointerRouter.h"
#include "engine/ui/Canvas.h"

namespace lark {

InputModule::InputModule()
    : ui_(std::make_unique<UiEventRouter>()), world_(std::make_unique<WorldPointerRouter>()) {
    // Input's state is static and outlives a module, so a new one starts by clearing it.
    Input::reset();
}

InputModule::~InputModule() = default;

InputModule* InputModule::install(Engine& engine) {
    if (auto* m = engine.module<InputModule>()) return m;
    return engine.addModule(std::make_unique<InputModule>());
}

void InputModule::beginFrame(float) {
    Input::latch();
    Canvas::syncAll();
    ui_->process();
    world_->process();
}

void InputModule::lateFrame(float) {
    Canvas::syncAll();
}

void InputModule::sceneLoaded() {
    // A press begun in the old scene must not go on in the new one.
    ui_->reset();
    world_->reset();
    Canvas::syncAll();
}

}  // namespace lark
