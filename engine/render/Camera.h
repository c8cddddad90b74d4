#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace lark {

// An orthographic camera looking along +z; orthographicSize is half the view height in world units.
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

private:
    static inline Handle<Camera> main_;
};

}  // namespace lark
