#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace lark {

class Rigidbody2D;
class PhysicsModule;

// An area of an object for contacts, ray tests and taps. Registered with the physics module while enabled
// and active; leaving (disable, deactivate, destroy) ends its live contacts with onTriggerExit on both sides.
// Nothing is solid: every pair reports overlaps, whether or not isTrigger is set.
class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset;  // local units, before the object's scale

    // The Rigidbody2D this collider moves with: on its object or the nearest ancestor, or null.
    Rigidbody2D* attachedRigidbody() const;
    bool overlapPoint(Vec2 world) const;
    // Axis-aligned world bounds.
    Vec2 boundsCenter() const;
    Vec2 boundsSize() const;
    // The shape in world space as convex pieces (for drawing outlines and for the automation listing).
    virtual std::vector<std::vector<Vec2>> worldPieces() const = 0;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

protected:
    // Local convex pieces (before offset and scale), counter-clockwise or not; one of more than 8 points
    // becomes a fan in Box2D. Read one at a time into a kept buffer, so syncing allocates nothing.
    virtual std::size_t localPieceCount() const = 0;
    virtual void localPiece(std::size_t i, std::vector<Vec2>& out) const = 0;
    virtual bool isCircle() const { return false; }
    virtual float circleRadius() const { return 0; }
    // Changes whenever the local shape changes, so the module rebuilds the Box2D fixtures.
    virtual std::size_t shapeKey() const = 0;
    std::vector<Vec2> toWorld(const std::vector<Vec2>& local) const;

private:
    friend class PhysicsModule;
    std::size_t fullKey() const;
    PhysicsModule* module_ = nullptr;
    b2Body* body_ = nullptr;
    // One entry per Box2D piece in the order they are built, null where a piece was left out as degenerate.
    std::vector<b2Fixture*> fixtures_;
    std::size_t builtKey_ = 0;
    Vec2 builtScale_;
    Handle<Rigidbody2D> builtRigidbody_;
    const GameObject* builtParent_ = nullptr;
    // Transform::changeSerial() when its pose was last pushed into Box2D.
    std::uint64_t syncedAt_ = 0;
};

}  // namespace lark
