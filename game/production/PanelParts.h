#pragma once
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace lm::panel {

// The factory panels are laid out by child index (a slot's good, then its lock); these read them safely.
inline lark::GameObject* childOf(lark::GameObject* g, int i) {
    return g && i >= 0 && i < g->childCount() ? g->child(i) : nullptr;
}

inline void setActive(lark::GameObject* g, bool on) {
    if (g) g->setActive(on);
}

// A drop target's collider sits on the target's own object.
inline void setDropEnabled(lark::GameObject* target, bool on) {
    if (!target) return;
    if (auto* c = target->getComponent<lark::Collider2D>()) c->setEnabled(on);
}

}  // namespace lm::panel
