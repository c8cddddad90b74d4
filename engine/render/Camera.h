#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace lark {

// An orthographic camera looking along +z. orthographicSize is half the height of the interface's
// reference height in world units: half the view height in any window at least as wide as 4:3, while a
// narrower (portrait) window keeps that scale against the interface and shows more of the world above and
// below.
class Camera : public Component {
public:
    float orthographicSize = 5;
    Color background{0.45f, 0.7f, 0.35f, 1};

    static Camera* main() { return main_.get(); }
    void onEnable() override;
    void onDisable() override;

    // Screen points are pixels from the top left of the window.
    Vec2 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec2 world) const;
    float pixelsPerUnit() const;
    Vec2 viewSize() const;  // world units
    // The same for any orthographic size, on the current screen.
    static float pixelsPerUnit(float orthographicSize);
    static Vec2 viewSize(float orthographicSize);

private:
    static inline Handle<Camera> main_;
};

}  // namespace lark
