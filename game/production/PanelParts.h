#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider2D.h"

namespace lm {

// A waiting slot's parts, handed over by its builder: the good's picture and the lock over it.
class SlotParts : public lark::Behaviour {
public:
    lark::Handle<lark::GameObject> item, lock;
};

}  // namespace lm

namespace lm::panel {

inline lark::GameObject* itemOf(lark::GameObject* slot) {
    auto* p = slot ? slot->getComponent<SlotParts>() : nullptr;
    return p ? p->item.get() : nullptr;
}

inline lark::GameObject* lockOf(lark::GameObject* slot) {
    auto* p = slot ? slot->getComponent<SlotParts>() : nullptr;
    return p ? p->lock.get() : nullptr;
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
