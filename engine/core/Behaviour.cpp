/*
 * Runs a behaviour's coroutines on the current engine's scheduler with the behaviour as their
 * owner, so they can be stopped together and are stopped when it is destroyed.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"

namespace lark {

Behaviour::~Behaviour() {
    // Without a current engine there is no scheduler to ask.
    if (Engine* e = Engine::instance()) e->scheduler().stopAllFor(this);
}

CoroutineHandle Behaviour::startCoroutine(Task task) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return {};  // inactive objects run no steps
    return Engine::instance()->scheduler().start(this, std::move(task));
}

void Behaviour::stopCoroutine(CoroutineHandle handle) {
    Engine::instance()->scheduler().stop(handle);
}

void Behaviour::stopAllCoroutines() {
    Engine::instance()->scheduler().stopAllFor(this);
}

}  // namespace lark
