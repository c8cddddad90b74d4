#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace lm {

// Walks a tutorial hand along the drag it asks for: it rests on the first point (the tool to pick up),
// then glides through the others (where to drag it) and starts again, so the player sees the gesture.
// The points are local to the object it sits on.
class HandAlongDrag : public lark::Behaviour {
public:
    std::vector<lark::Vec3> path;
    float rest = 0.6f;       // seconds on the tool before each drag
    float perPoint = 0.45f;  // seconds from one point to the next

    void update() override;

private:
    float t_ = 0;
};

}  // namespace lm
