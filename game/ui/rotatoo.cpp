#include "game/ui/rotatoo.h"

#include "engine/core/Transform.h"
#include "engine/time/FramePace.h"

namespace lm {

void rotatoo::update() {
    // Rotation angles grow counter-clockwise, so clockwise is down.
    transform().setLocalRotation(transform().localRotation() - 1.0f);
    // A degree a frame: the game keeps its full pace while something turns.
    lark::FramePace::noteFramePaced();
}

}  // namespace lm
