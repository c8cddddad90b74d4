/*
 * Forwards queries to the current engine's physics module, looked up on each call; without one
 * they return an empty result. The module syncs transforms before it searches, so moves made since
 * the last fixed step count.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/PhysicsModule.h"

namespace lark {

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    PhysicsModule* m = PhysicsModule::current();
    return m ? m->raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

std::vector<RaycastHit2D> Physics2D::raycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    PhysicsModule* m = PhysicsModule::current();
    return m ? m->raycastAll(origin, direction, distance, layerMask) : std::vector<RaycastHit2D>{};
}

Collider2D* Physics2D::overlapPoint(Vec2 world, int layerMask) {
    auto all = overlapPointAll(world, layerMask);
    // The module sorts by lowest z, then highest object id, which decides the collider returned.
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::overlapPointAll(Vec2 world, int layerMask) {
    PhysicsModule* m = PhysicsModule::current();
    return m ? m->overlapPointAll(world, layerMask) : std::vector<Collider2D*>{};
}

}  // namespace lark
