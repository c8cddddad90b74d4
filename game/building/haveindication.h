#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lark {
class Rigidbody2D;
}

namespace lm {

// Shows the object's child "indicators" in every frame in which it has a physics body, that is while moved.
class haveindication : public lark::Behaviour {
public:
    void update() override;
    void hide();

private:
    // the body, looked up again only after components or objects were added or removed
    lark::Handle<lark::Rigidbody2D> body_;
    std::uint64_t bodySeenAt_ = 0;
};

}  // namespace lm
