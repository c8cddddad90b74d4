/*
 * Polls the animator from start and update; without an animator on the object it never quits.
 */
#include "game/core/ExitGame.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/core/Thanks.h"

namespace lm {

void ExitGame::check() {
    auto* anim = gameObject()->getComponent<lark::Animator>();
    if (anim && anim->normalizedTime() > 3.0f) Thanks::quitGame();
}

}  // namespace lm
