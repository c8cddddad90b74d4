/*
 * Shared behaviour of the collider shapes: hit tests, bounds, and joining or leaving the physics
 * module. The point test and the bounds are worked out from worldPieces() and the current
 * transform on every call, so they need no Box2D body. fullKey() is what the module compares to
 * notice a changed shape or offset. Membership hangs on module_, which the module sets in add()
 * and clears in remove().
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"

namespace lark {

namespace {
// The point is outside once two edges see it on opposite sides, so either winding works and a
// point on an edge counts as inside. For the square from (-1, -1) to (1, 1), point (2, 0) gives 2
// on the bottom edge and -2 on the right one.
bool insideConvex(const std::vector<Vec2>& poly, Vec2 p) {
    if (poly.size() < 3) return false;
    bool pos = false, neg = false;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross > 0) pos = true;
        if (cross < 0) neg = true;
        if (pos && neg) return false;
    }
    return true;
}

std::size_t mixBits(std::size_t h, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return h * 1000003u ^ std::hash<std::uint32_t>{}(bits);
}
}  // namespace

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // A disabled body does not end the search; an ancestor's active one can still be found.
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (auto* rb = g->getComponent<Rigidbody2D>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

// The set low bit keeps the key from ever equalling the initial builtKey_ of 0.
std::size_t Collider2D::fullKey() const {
    return mixBits(mixBits(shapeKey(), offset.x), offset.y) | 1;
}

std::vector<Vec2> Collider2D::toWorld(const std::vector<Vec2>& local) const {
    std::vector<Vec2> out;
    out.reserve(local.size());
    for (Vec2 p : local) out.push_back(transform().transformPoint(p + offset));
    return out;
}

bool Collider2D::overlapPoint(Vec2 world) const {
    if (isCircle()) {
        Vec3 s = transform().lossyScale();
        float r = circleRadius() * std::max(std::abs(s.x), std::abs(s.y));
        return (world - transform().transformPoint(offset)).length() <= r;
    }
    for (auto& piece : worldPieces())
        if (insideConvex(piece, world)) return true;
    return false;
}

namespace {
// The world-space box around every piece; empty (min > max) when there are none.
struct Bounds {
    // Inverted limits let the first point replace all four.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool empty() const { return x0 > x1; }
};
Bounds boundsOf(const std::vector<std::vector<Vec2>>& pieces) {
    Bounds b;
    for (auto& piece : pieces)
        for (Vec2 p : piece) {
            b.x0 = std::min(b.x0, p.x);
            b.y0 = std::min(b.y0, p.y);
            b.x1 = std::max(b.x1, p.x);
            b.y1 = std::max(b.y1, p.y);
        }
    return b;
}
}  // namespace

Vec2 Collider2D::boundsCenter() const {
    Bounds b = boundsOf(worldPieces());
    // With no points there is no box, so the object's own position stands in, without offset.
    if (b.empty()) return transform().position().xy();
    return {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
}

Vec2 Collider2D::boundsSize() const {
    Bounds b = boundsOf(worldPieces());
    if (b.empty()) return {};
    return {b.x1 - b.x0, b.y1 - b.y0};
}

void Collider2D::onEnable() {
    if (PhysicsModule* m = PhysicsModule::current()) {
        m->add(*this);
        return;
    }
    // Shared by all colliders, so the message appears once per run.
    static bool warned = false;
    if (!warned) std::cerr << "Collider2D: the engine has no physics module; colliders stay inert\n";
    warned = true;
}

void Collider2D::onDisable() {
    if (module_) module_->remove(*this);
}

void Collider2D::onDestroy() {
    // After onDisable() this does nothing, because remove() has already cleared module_.
    if (module_) module_->remove(*this);
}

void Collider2D::describe(nlohmann::json& out) const {
    out["isTrigger"] = isTrigger;
    Vec2 c = boundsCenter(), s = boundsSize();
    // Centre first, then size, not two corners.
    out["bounds"] = {c.x, c.y, s.x, s.y};
}

}  // namespace lark
