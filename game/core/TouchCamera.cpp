/*
 * Ties the base camera's two checks to flags read afresh at each call.
 */
#include "game/core/TouchCamera.h"

#include "game/core/Until.h"

namespace lm {

TouchCamera::TouchCamera() {
    frozen = [] { return Until::showPanel; };
    panLocked = [] { return checkCamFollow; };
}

}  // namespace lm
