#pragma once
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"

class b2World;

namespace lark {

class Engine;
class Collider2D;

// The Box2D world behind the colliders: pushes transforms in before each fixed step, steps, and reports
// overlaps as onTriggerStay (every step) and onTriggerExit (once) to both sides.
class PhysicsModule : public EngineModule {
public:
    PhysicsModule();
    ~PhysicsModule() override;
    static PhysicsModule* install(Engine& engine);
    static PhysicsModule* current();

    void fixedStep(float step) override;

    void add(Collider2D& c);
    // Ends its live contacts (exit to both sides) and removes its Box2D body.
    void remove(Collider2D& c);
    // A body appeared or went: attachments are looked up again before the next step.
    void rigidbodiesChanged() { attachmentsDirty_ = true; }
    // Pushes every collider's transform and shape into Box2D.
    void sync();

    RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance, int layerMask);
    std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask);
    std::vector<Collider2D*> overlapPointAll(Vec2 world, int layerMask);
    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t liveContactCount() const { return live_.size(); }

private:
    using Pair = std::pair<Collider2D*, Collider2D*>;
    void rebuild(Collider2D& c);
    void report(Collider2D& self, Collider2D& other, bool exit);
    void exitPair(const Pair& p);
    static bool reportable(const Collider2D& a, const Collider2D& b);

    std::unique_ptr<b2World> world_;
    std::vector<Collider2D*> colliders_;
    std::set<Pair> live_;  // ordered by pointer, a < b
    bool attachmentsDirty_ = true;
};

}  // namespace lark
