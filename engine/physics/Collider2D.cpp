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
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (auto* rb = g->getComponent<Rigidbody2D>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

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

Vec2 Collider2D::boundsCenter() const {
    auto pieces = worldPieces();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& piece : pieces)
        for (Vec2 p : piece) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    if (x0 > x1) return transform().position().xy();
    return {(x0 + x1) / 2, (y0 + y1) / 2};
}

Vec2 Collider2D::boundsSize() const {
    auto pieces = worldPieces();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& piece : pieces)
        for (Vec2 p : piece) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    if (x0 > x1) return {};
    return {x1 - x0, y1 - y0};
}

void Collider2D::onEnable() {
    if (PhysicsModule* m = PhysicsModule::current()) {
        m->add(*this);
        return;
    }
    static bool warned = false;
    if (!warned) std::cerr << "Collider2D: the engine has no physics module; colliders stay inert\n";
    warned = true;
}

void Collider2D::onDisable() {
    if (module_) module_->remove(*this);
}

void Collider2D::onDestroy() {
    if (module_) module_->remove(*this);
}

void Collider2D::describe(nlohmann::json& out) const {
    out["isTrigger"] = isTrigger;
    Vec2 c = boundsCenter(), s = boundsSize();
    out["bounds"] = {c.x, c.y, s.x, s.y};
}

}  // namespace lark
