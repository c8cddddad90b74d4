#include "engine/physics/PhysicsModule.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace lark {

namespace {
constexpr float degToRad = std::numbers::pi_v<float> / 180;

Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

bool onLayers(const Collider2D& c, int layerMask) {
    int layer = c.gameObject()->layer();
    if (layer < 0 || layer >= 32) return false;
    return (static_cast<unsigned>(layerMask) >> layer) & 1u;
}

// Box2D takes convex pieces of at most 8 points; a larger piece becomes a fan of pieces sharing point 0.
// Calls f(points, count) for each piece.
template <class F>
void forEachFan(const std::vector<b2Vec2>& pts, F&& f) {
    constexpr std::size_t most = b2_maxPolygonVertices;
    if (pts.size() <= most) return f(pts.data(), static_cast<int>(pts.size()));
    b2Vec2 piece[most];
    for (std::size_t start = 1; start + 1 < pts.size(); start += most - 2) {
        std::size_t n = 0;
        piece[n++] = pts[0];
        for (std::size_t i = start; i < pts.size() && n < most; ++i) piece[n++] = pts[i];
        if (n >= 3) f(piece, static_cast<int>(n));
    }
}

// Box2D replaces a degenerate piece with a 1 x 1 box, so such pieces are dropped before they reach it.
bool usable(const b2Vec2* pts, int count) {
    b2Vec2 distinct[b2_maxPolygonVertices];
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (std::none_of(distinct, distinct + n,
                         [&](const b2Vec2& q) { return b2DistanceSquared(pts[i], q) < 0.005f * 0.005f; }))
            distinct[n++] = pts[i];
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k < n; ++k)
                if (std::abs(b2Cross(distinct[j] - distinct[i], distinct[k] - distinct[i])) > 1e-5f)
                    return true;
    return false;
}

class PointQuery : public b2QueryCallback {
public:
    b2Vec2 point;
    std::vector<Collider2D*> found;
    bool ReportFixture(b2Fixture* f) override {
        if (f->TestPoint(point)) {
            Collider2D* c = colliderOf(f);
            if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        }
        return true;
    }
};

class RayQuery : public b2RayCastCallback {
public:
    std::vector<RaycastHit2D> hits;
    float length = 0;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        RaycastHit2D h;
        h.collider = colliderOf(f);
        h.point = {point.x, point.y};
        h.normal = {normal.x, normal.y};
        h.fraction = fraction;
        h.distance = fraction * length;
        hits.push_back(h);
        return 1;  // keep going: every hit is collected and sorted afterwards
    }
};
}  // namespace

PhysicsModule::PhysicsModule() : world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    world_->SetContinuousPhysics(false);  // bodies never fly: they move only with their transforms
}

PhysicsModule::~PhysicsModule() {
    for (Collider2D* c : colliders_) {
        c->module_ = nullptr;
        c->body_ = nullptr;
    }
}

PhysicsModule* PhysicsModule::install(Engine& engine) {
    if (auto* m = engine.module<PhysicsModule>()) return m;
    return engine.addModule(std::make_unique<PhysicsModule>());
}

PhysicsModule* PhysicsModule::current() {
    Engine* e = Engine::instance();
    return e ? e->module<PhysicsModule>() : nullptr;
}

void PhysicsModule::add(Collider2D& c) {
    if (c.module_ == this) return;
    c.module_ = this;
    colliders_.push_back(&c);
    rebuild(c);
}

void PhysicsModule::remove(Collider2D& c) {
    if (c.module_ != this) return;
    c.module_ = nullptr;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    if (c.body_) {
        world_->DestroyBody(c.body_);
        c.body_ = nullptr;
        worldMoved_ = true;
    }
    auto touches = [&](const Pair& p) { return p.first == &c || p.second == &c; };
    std::vector<Pair> ended;
    std::copy_if(live_.begin(), live_.end(), std::back_inserter(ended), touches);
    live_.erase(std::remove_if(live_.begin(), live_.end(), touches), live_.end());
    for (auto& p : ended) exitPair(p);
}

void PhysicsModule::rebuild(Collider2D& c) {
    if (c.body_) world_->DestroyBody(c.body_);
    worldMoved_ = true;
    GameObject* g = c.gameObject();
    Transform& t = g->transform();
    Rigidbody2D* rb = c.attachedRigidbody();
    Vec3 p = t.position();
    Vec3 s3 = t.lossyScale();
    Vec2 scale{s3.x, s3.y};

    b2BodyDef def;
    def.type = rb ? b2_dynamicBody : b2_staticBody;
    def.position.Set(p.x, p.y);
    def.angle = t.rotation() * degToRad;
    def.allowSleep = false;
    def.fixedRotation = true;
    def.gravityScale = 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.body_ = world_->CreateBody(&def);
    c.fixtures_.clear();
    placeShapes(c, scale, false);
    c.builtKey_ = c.fullKey();
    c.builtScale_ = scale;
    c.builtRigidbody_ = rb;
    c.builtParent_ = g->parent();
    c.syncedAt_ = Transform::changeSerial();
}

// The collider's Box2D pieces at this scale: made as new fixtures of its fresh body, or, in place, written
// over the fixtures it has. False when the fixtures it has do not fit (a piece turned degenerate or back at
// this scale): the body must then be built again.
bool PhysicsModule::placeShapes(Collider2D& c, Vec2 scale, bool inPlace) {
    b2FixtureDef fd;
    fd.isSensor = true;  // nothing is solid: overlaps only
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    std::size_t next = 0;
    auto place = [&](const b2Shape* shape) {
        if (!inPlace) {
            fd.shape = shape;
            c.fixtures_.push_back(shape ? c.body_->CreateFixture(&fd) : nullptr);
            return true;
        }
        if (next >= c.fixtures_.size()) return false;
        b2Fixture* f = c.fixtures_[next++];
        if (!f != !shape) return false;
        if (!shape) return true;
        if (shape->GetType() == b2Shape::e_circle)
            *static_cast<b2CircleShape*>(f->GetShape()) = *static_cast<const b2CircleShape*>(shape);
        else
            *static_cast<b2PolygonShape*>(f->GetShape()) = *static_cast<const b2PolygonShape*>(shape);
        return true;
    };
    bool fits = true;
    if (c.isCircle()) {
        b2CircleShape circle;
        circle.m_p.Set(c.offset.x * scale.x, c.offset.y * scale.y);
        circle.m_radius = c.circleRadius() * std::max(std::abs(scale.x), std::abs(scale.y));
        fits = place(circle.m_radius > 0 ? &circle : nullptr);
    } else {
        for (std::size_t i = 0; i < c.localPieceCount() && fits; ++i) {
            c.localPiece(i, local_);
            scaled_.clear();
            for (Vec2 v : local_)
                scaled_.emplace_back((v.x + c.offset.x) * scale.x, (v.y + c.offset.y) * scale.y);
            forEachFan(scaled_, [&](const b2Vec2* pts, int n) {
                if (!fits) return;
                if (!usable(pts, n)) {
                    fits = place(nullptr);
                    return;
                }
                b2PolygonShape poly;
                poly.Set(pts, n);
                fits = place(&poly);
            });
        }
    }
    return fits && (!inPlace || next == c.fixtures_.size());
}

void PhysicsModule::sync() {
    bool recheck = attachmentsDirty_;
    attachmentsDirty_ = false;
    // a body that went decides which pairs report, even where no Box2D body changed
    if (recheck) worldMoved_ = true;
    const std::uint64_t now = Transform::changeSerial();
    // No transform anywhere changed since the last sync (the later fixed steps of a long frame): every pose
    // Box2D holds is still right, only shapes and parents are looked at.
    const bool posesKept = now == syncedSerial_;
    syncedSerial_ = now;
    for (Collider2D* c : colliders_) {
        GameObject* g = c->gameObject();
        bool stale = c->fullKey() != c->builtKey_ || g->parent() != c->builtParent_;
        if (!stale && recheck) stale = c->attachedRigidbody() != c->builtRigidbody_.get();
        // nothing on the way up moved: Box2D already holds this pose
        if (!stale && (posesKept || !g->transform().changedSince(c->syncedAt_))) continue;
        c->syncedAt_ = now;
        Transform::Pose pose = g->transform().worldPose();
        Vec2 scale = pose.scale;
        bool rescaled = !stale && !(scale == c->builtScale_);
        if (rescaled) {
            // the same pieces at another scale: same vertices as a fresh build, contacts kept
            stale = !placeShapes(*c, scale, true);
            c->builtScale_ = scale;
        }
        if (stale) {
            rebuild(*c);
            continue;
        }
        Vec2 p = pose.position;
        float angle = pose.rotation * degToRad;
        const b2Transform& xf = c->body_->GetTransform();
        // setting the transform also refreshes the pieces' bounds in the broad phase after a new scale
        if (rescaled || xf.p.x != p.x || xf.p.y != p.y || c->body_->GetAngle() != angle) {
            c->body_->SetTransform(b2Vec2(p.x, p.y), angle);
            worldMoved_ = true;
        }
    }
}

bool PhysicsModule::reportable(const Collider2D& a, const Collider2D& b) {
    Rigidbody2D* ra = a.builtRigidbody_.get();
    Rigidbody2D* rb = b.builtRigidbody_.get();
    if (!ra && !rb) return false;
    return ra != rb;  // areas of one body do not report each other
}

void PhysicsModule::fixedStep(float step) {
    sync();
    if (worldMoved_) {
        worldMoved_ = false;
        world_->Step(step, 1, 1);
        touching_.clear();
        for (b2Contact* k = world_->GetContactList(); k; k = k->GetNext()) {
            if (!k->IsTouching()) continue;
            Collider2D* a = colliderOf(k->GetFixtureA());
            Collider2D* b = colliderOf(k->GetFixtureB());
            if (a == b || !reportable(*a, *b)) continue;
            touching_.push_back(a < b ? Pair{a, b} : Pair{b, a});
        }
        std::sort(touching_.begin(), touching_.end());
        touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());
    } else {
        // Nothing moved, came or went since the last step (bodies never move by themselves): Box2D would
        // find the very pairs the last step left live.
        touching_.assign(live_.begin(), live_.end());
    }
    ended_.clear();
    std::set_difference(live_.begin(), live_.end(), touching_.begin(), touching_.end(),
                        std::back_inserter(ended_));
    live_.assign(touching_.begin(), touching_.end());
    // callbacks may disable colliders: remove() then ends their pairs itself, so each pair is checked again
    for (auto& p : ended_) exitPair(p);
    for (auto& p : touching_) {
        if (!isLive(p)) continue;
        report(*p.first, *p.second, false);
        if (!isLive(p)) continue;
        report(*p.second, *p.first, false);
    }
}

bool PhysicsModule::isLive(const Pair& p) const {
    return std::binary_search(live_.begin(), live_.end(), p);
}

void PhysicsModule::exitPair(const Pair& p) {
    report(*p.first, *p.second, true);
    report(*p.second, *p.first, true);
}

void PhysicsModule::report(Collider2D& self, Collider2D& other, bool exit) {
    GameObject* g = self.gameObject();
    if (!g) return;
    // this call's targets sit on top of the stack; a call made from a handler pushes and pops above them
    const std::size_t base = targets_.size();
    auto gather = [&](GameObject* obj) {
        for (auto& comp : obj->components())
            if (Behaviour* b = comp->asBehaviour(); b && b->isAlive() && b->isActiveAndEnabled())
                targets_.emplace_back(b);
    };
    gather(g);
    if (Rigidbody2D* rb = self.builtRigidbody_.get(); rb && rb->gameObject() != g) gather(rb->gameObject());
    const std::size_t end = targets_.size();
    Handle<Collider2D> otherAlive(&other);
    for (std::size_t i = base; i < end; ++i) {
        Behaviour* b = targets_[i].get();
        if (!b || !otherAlive) continue;
        if (exit) {
            b->onTriggerExit(other);
        } else if (b->isActiveAndEnabled()) {
            b->onTriggerStay(other);
        }
    }
    targets_.resize(base);
}

RaycastHit2D PhysicsModule::raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    auto all = raycastAll(origin, direction, distance, layerMask);
    return all.empty() ? RaycastHit2D{} : all.front();
}

std::vector<RaycastHit2D> PhysicsModule::raycastAll(Vec2 origin, Vec2 direction, float distance,
                                                    int layerMask) {
    float len = direction.length();
    if (len <= 0 || !(distance >= 0) || std::isnan(origin.x) || std::isnan(origin.y)) return {};
    sync();
    std::vector<RaycastHit2D> hits;
    // a ray that starts inside an area hits it at once
    for (Collider2D* c : overlapPointAll(origin, layerMask)) {
        RaycastHit2D h;
        h.collider = c;
        h.point = origin;
        h.normal = direction * (-1 / len);
        hits.push_back(h);
    }
    if (distance > 0) {
        Vec2 d = direction * (1 / len);
        RayQuery q;
        q.length = distance;
        b2Vec2 p1(origin.x, origin.y), p2(origin.x + d.x * distance, origin.y + d.y * distance);
        world_->RayCast(&q, p1, p2);
        for (auto& h : q.hits)
            if (onLayers(*h.collider, layerMask)) hits.push_back(h);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    std::vector<RaycastHit2D> unique;
    for (auto& h : hits)
        if (std::none_of(unique.begin(), unique.end(), [&](auto& u) { return u.collider == h.collider; }))
            unique.push_back(h);
    return unique;
}

std::vector<Collider2D*> PhysicsModule::overlapPointAll(Vec2 world, int layerMask) {
    if (std::isnan(world.x) || std::isnan(world.y)) return {};
    sync();
    PointQuery q;
    q.point.Set(world.x, world.y);
    b2AABB box;
    box.lowerBound.Set(world.x - 1e-4f, world.y - 1e-4f);
    box.upperBound.Set(world.x + 1e-4f, world.y + 1e-4f);
    world_->QueryAABB(&q, box);
    std::vector<Collider2D*> out;
    for (Collider2D* c : q.found)
        if (onLayers(*c, layerMask)) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) {
        float za = a->gameObject()->transform().position().z, zb = b->gameObject()->transform().position().z;
        if (za != zb) return za < zb;
        return a->gameObject()->id() > b->gameObject()->id();
    });
    return out;
}

}  // namespace lark
