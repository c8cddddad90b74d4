#pragma once

namespace lark {

// A subsystem the engine steps each frame (input, physics, ...), in the frame order's fixed places.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void beginFrame(float dt) { (void)dt; }     // input for this frame
    virtual void fixedStep(float step) { (void)step; }  // after fixedUpdate calls
    virtual void lateFrame(float dt) { (void)dt; }      // after lateUpdate calls
    virtual void sceneLoaded() {}
};

}  // namespace lark
