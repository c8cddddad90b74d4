#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"

class b2World;
struct b2Vec2;

namespace lark {

class Behaviour;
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
    // Pushes every collider's transform and shape into Box2D. A collider whose scale alone changed (a
    // pulsing object) has its shapes set again in place; one whose transform and parents have not changed
    // since the last sync is left as it is; nothing allocates in a steady frame.
    void sync();

    RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance, int layerMask);
    std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask);
    std::vector<Collider2D*> overlapPointAll(Vec2 world, int layerMask);
    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t liveContactCount() const { return live_.size(); }

private:
    using Pair = std::pair<Collider2D*, Collider2D*>;
    void rebuild(Collider2D& c);
    bool placeShapes(Collider2D& c, Vec2 scale, bool inPlace);
    void report(Collider2D& self, Collider2D& other, bool exit);
    void exitPair(const Pair& p);
    bool isLive(const Pair& p) const;
    static bool reportable(const Collider2D& a, const Collider2D& b);

    std::unique_ptr<b2World> world_;
    std::vector<Collider2D*> colliders_;
    std::vector<Pair> live_;  // sorted by pointer, a < b
    // Kept between steps so that a step allocates nothing once they are large enough.
    std::vector<Pair> touching_, ended_;
    std::vector<Handle<Behaviour>> targets_;  // a stack: contact calls may nest
    std::vector<Vec2> local_;
    std::vector<b2Vec2> scaled_;
    bool attachmentsDirty_ = true;
    // A body was made, removed or placed since the last step: Box2D must step to find the pairs again.
    bool worldMoved_ = true;
    // Transform::changeSerial() at the last sync.
    std::uint64_t syncedSerial_ = 0;
};

}  // namespace lark
