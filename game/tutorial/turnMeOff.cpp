/*
 * Checks completion once, in awake; while the tutorial is unfinished the object's active state is
 * left alone.
 */
#include "game/tutorial/turnMeOff.h"

#include "engine/core/GameObject.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

void turnMeOff::awake() {
    if (!PlayerPrefsController::tutCompleted()) return;
    gameObject()->setActive(tooBeOn);
}

}  // namespace lm
