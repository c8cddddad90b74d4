#include "engine/physics/PhysicsModule.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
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
std::vector<std::vector<b2Vec2>> splitPiece(const std::vector<b2Vec2>& pts) {
    if (pts.size() <= static_cast<size_t>(b2_maxPolygonVertices)) return {pts};
    std::vector<std::vector<b2Vec2>> out;
    for (size_t start = 1; start + 1 < pts.size(); start += b2_maxPolygonVertices - 2) {
        std::vector<b2Vec2> piece{pts[0]};
        for (size_t i = start; i < pts.size() && piece.size() < static_cast<size_t>(b2_maxPolygonVertices);
             ++i)
            piece.push_back(pts[i]);
        if (piece.size() >= 3) out.push_back(piece);
    }
    return out;
}

// Box2D replaces a degenerate piece with a 1 x 1 box, so such pieces are dropped before they reach it.
bool usable(const std::vector<b2Vec2>& pts) {
    std::vector<b2Vec2> distinct;
    for (auto& p : pts)
        if (std::none_of(distinct.begin(), distinct.end(),
                         [&](const b2Vec2& q) { return b2DistanceSquared(p, q) < 0.005f * 0.005f; }))
            distinct.push_back(p);
    if (distinct.size() < 3) return false;
    for (size_t i = 0; i < distinct.size(); ++i)
        for (size_t j = i + 1; j < distinct.size(); ++j)
            for (size_t k = j + 1; k < distinct.size(); ++k)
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
    }
    std::vector<Pair> ended;
    for (auto it = live_.begin(); it != live_.end();) {
        if (it->first == &c || it->second == &c) {
            ended.push_back(*it);
            it = live_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : ended) exitPair(p);
}

void PhysicsModule::rebuild(Collider2D& c) {
    if (c.body_) world_->DestroyBody(c.body_);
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

    b2FixtureDef fd;
    fd.isSensor = true;  // nothing is solid: overlaps only
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    if (c.isCircle()) {
        b2CircleShape circle;
        circle.m_p.Set(c.offset.x * scale.x, c.offset.y * scale.y);
        circle.m_radius = c.circleRadius() * std::max(std::abs(scale.x), std::abs(scale.y));
        if (circle.m_radius > 0) {
            fd.shape = &circle;
            c.body_->CreateFixture(&fd);
        }
    } else {
        for (auto& local : c.localPieces()) {
            std::vector<b2Vec2> pts;
            for (Vec2 v : local) pts.emplace_back((v.x + c.offset.x) * scale.x, (v.y + c.offset.y) * scale.y);
            for (auto& piece : splitPiece(pts)) {
                b2PolygonShape poly;
                if (!usable(piece)) continue;
                poly.Set(piece.data(), static_cast<int32>(piece.size()));
                fd.shape = &poly;
                c.body_->CreateFixture(&fd);
            }
        }
    }
    c.builtKey_ = c.fullKey();
    c.builtScale_ = scale;
    c.builtRigidbody_ = rb;
    c.builtParent_ = g->parent();
}

void PhysicsModule::sync() {
    bool recheck = attachmentsDirty_;
    attachmentsDirty_ = false;
    for (Collider2D* c : colliders_) {
        GameObject* g = c->gameObject();
        Transform& t = g->transform();
        bool stale = c->fullKey() != c->builtKey_ || g->parent() != c->builtParent_;
        if (!stale) {
            Vec3 s = t.lossyScale();
            stale = !(Vec2{s.x, s.y} == c->builtScale_);
        }
        if (!stale && recheck) stale = c->attachedRigidbody() != c->builtRigidbody_.get();
        if (stale) {
            rebuild(*c);
            continue;
        }
        Vec3 p = t.position();
        float angle = t.rotation() * degToRad;
        const b2Transform& xf = c->body_->GetTransform();
        if (xf.p.x != p.x || xf.p.y != p.y || c->body_->GetAngle() != angle)
            c->body_->SetTransform(b2Vec2(p.x, p.y), angle);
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
    world_->Step(step, 1, 1);
    std::set<Pair> now;
    for (b2Contact* k = world_->GetContactList(); k; k = k->GetNext()) {
        if (!k->IsTouching()) continue;
        Collider2D* a = colliderOf(k->GetFixtureA());
        Collider2D* b = colliderOf(k->GetFixtureB());
        if (a == b || !reportable(*a, *b)) continue;
        now.insert(a < b ? Pair{a, b} : Pair{b, a});
    }
    std::vector<Pair> ended;
    for (auto& p : live_)
        if (!now.count(p)) ended.push_back(p);
    live_ = now;
    // callbacks may disable colliders: remove() then ends their pairs itself, so each pair is checked again
    for (auto& p : ended) exitPair(p);
    for (auto& p : now) {
        if (!live_.count(p)) continue;
        report(*p.first, *p.second, false);
        if (!live_.count(p)) continue;
        report(*p.second, *p.first, false);
    }
}

void PhysicsModule::exitPair(const Pair& p) {
    report(*p.first, *p.second, true);
    report(*p.second, *p.first, true);
}

void PhysicsModule::report(Collider2D& self, Collider2D& other, bool exit) {
    GameObject* g = self.gameObject();
    if (!g) return;
    std::vector<Handle<Behaviour>> targets;
    auto gather = [&](GameObject* obj) {
        for (Behaviour* b : obj->getComponents<Behaviour>())
            if (b->isActiveAndEnabled()) targets.emplace_back(b);
    };
    gather(g);
    if (Rigidbody2D* rb = self.builtRigidbody_.get(); rb && rb->gameObject() != g) gather(rb->gameObject());
    Handle<Collider2D> otherAlive(&other);
    for (auto& h : targets) {
        Behaviour* b = h.get();
        if (!b || !otherAlive) continue;
        if (exit) {
            b->onTriggerExit(other);
        } else if (b->isActiveAndEnabled()) {
            b->onTriggerStay(other);
        }
    }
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
