/*
 * Tells the current physics module, when one exists, that a body was switched on or off.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/physics/PhysicsModule.h"

namespace lark {

void Rigidbody2D::onEnable() {
    if (PhysicsModule* m = PhysicsModule::current()) m->rigidbodiesChanged();
}

void Rigidbody2D::onDisable() {
    if (PhysicsModule* m = PhysicsModule::current()) m->rigidbodiesChanged();
}

}  // namespace lark
