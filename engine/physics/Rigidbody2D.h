#pragma once
#include "engine/core/Component.h"

namespace lark {

// Makes the colliders of its object and of its descendants report contacts while they move. Gravity 0,
// position and rotation frozen: the object moves only by its transform.
class Rigidbody2D : public Component {
public:
    float gravityScale = 0;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace lark
