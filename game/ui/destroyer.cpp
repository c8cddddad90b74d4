/*
 * Schedules its object's destruction at start, with lifetime as the delay.
 */
#include "game/ui/destroyer.h"

#include "engine/core/Engine.h"

namespace lm {

void destroyer::start() {
    lark::destroy(gameObject(), lifetime);
}

}  // namespace lm
