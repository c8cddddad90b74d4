#include "game/core/Thanks.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/Until.h"

namespace lm {

namespace {

void quitGame() {
    lark::Engine* e = lark::Engine::instance();
    if (!e) return;
    if (lark::KeyValueStore* s = e->store()) s->commit();
    e->quit();
}

}  // namespace

void Thanks::start() {
    Until::showQc();
    startCoroutine(quitLater());
}

lark::Task Thanks::quitLater() {
    co_await lark::wait(quitAfter);
    quitGame();
}

void ExitGame::check() {
    auto* anim = gameObject()->getComponent<lark::Animator>();
    if (anim && anim->normalizedTime() > 3.0f) quitGame();
}

}  // namespace lm
