#pragma once
#include "engine/core/Behaviour.h"

namespace lm {

// Shows the object's child "indicators" in every frame in which it has a physics body, that is while moved.
class haveindication : public lark::Behaviour {
public:
    void update() override;
    void hide();
};

}  // namespace lm
