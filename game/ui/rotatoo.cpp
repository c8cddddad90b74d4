#include "game/ui/rotatoo.h"

#include "engine/core/Transform.h"

namespace lm {

void rotatoo::update() {
    // Rotation angles grow counter-clockwise, so clockwise is down.
    transform().setLocalRotation(transform().localRotation() - 1.0f);
}

}  // namespace lm
