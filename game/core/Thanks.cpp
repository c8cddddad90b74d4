/*
 * Requests an advert, waits, then commits the store and quits.
 */
#include "game/core/Thanks.h"

#include "engine/core/Engine.h"
#include "game/core/Until.h"

namespace lm {

void Thanks::quitGame() {
    lark::Engine* e = lark::Engine::instance();
    if (!e) return;
    // Comes before quit, so the commit is requested while the engine still runs.
    if (lark::KeyValueStore* s = e->store()) s->commit();
    e->quit();
}

void Thanks::start() {
    Until::showQc();
    startCoroutine(quitLater());
}

lark::Task Thanks::quitLater() {
    co_await lark::wait(quitAfter);
    quitGame();
}

}  // namespace lm
