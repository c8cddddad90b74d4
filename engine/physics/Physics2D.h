#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace lark {

class Collider2D;

// What a ray met first: the collider, where, and how far along.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

// Queries on the running engine's physics world. A ray that starts inside a collider hits it at distance 0.
class Physics2D {
public:
    // The nearest hit along direction within distance, on the layers of layerMask (LayerMask::getMask).
    static RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance = 1e6f,
                                int layerMask = LayerMask::all);
    static std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction, float distance = 1e6f,
                                                int layerMask = LayerMask::all);
    static Collider2D* overlapPoint(Vec2 world, int layerMask = LayerMask::all);
    static std::vector<Collider2D*> overlapPointAll(Vec2 world, int layerMask = LayerMask::all);
};

}  // namespace lark
