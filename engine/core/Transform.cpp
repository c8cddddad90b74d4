/*
 * Converts between an object's local position, scale and rotation and world space by walking up
 * the chain of parents. A setter given a new value stamps the transform with the next global
 * serial and drops its cached local matrix. World values are not cached, so a moved parent has
 * nothing to tell its children: each world query multiplies the chain afresh.
 */
#include "engine/core/Transform.h"

#include <cstring>
#include <numbers>

#include "engine/core/GameObject.h"

namespace lark {

namespace {
// Bit for bit, so that a value set again is no change while -0 against 0 or a NaN still is one.
template <class T>
bool same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void Transform::setLocalPosition(Vec3 p) {
    if (same(p, localPosition_)) return;
    localPosition_ = p;
    changed();
}

void Transform::setLocalScale(Vec3 s) {
    if (same(s, localScale_)) return;
    localScale_ = s;
    changed();
}

void Transform::setLocalRotation(float degrees) {
    if (same(degrees, localRotation_)) return;
    localRotation_ = degrees;
    changed();
}

bool Transform::changedSince(std::uint64_t serial) const {
    // A move stamps only the transform that moved, so the parents are checked too: a parent
    // stamped 12 makes a child stamped 5 answer true for serial 10.
    for (const Transform* t = this; t; t = t->parent())
        if (t->serial_ > serial) return true;
    return false;
}

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Transform::Affine Transform::Affine::then(const Affine& m) const {
    // The inner matrix acts first: a shift of 1 in x inside a scale of 2 with shift 5 gives tx = 2
    // * 1 + 5 = 7.
    return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
}

Transform::Affine Transform::Affine::inverse() const {
    float det = a * d - b * c;
    // A zero scale on either axis leaves nothing to invert; the identity is returned so that no
    // division by zero reaches the caller.
    if (det == 0) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

const Transform::Affine& Transform::localMatrix() const {
    if (localKnown_) return local_;
    float r = localRotation_ * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    local_ = {cs * localScale_.x, sn * localScale_.x, -sn * localScale_.y,
              cs * localScale_.y, localPosition_.x,   localPosition_.y};
    localKnown_ = true;
    return local_;
}

Transform::Affine Transform::worldMatrix() const {
    Affine m = localMatrix();
    // Each parent goes on the left, because its matrix acts after those below it.
    for (Transform* p = parent(); p; p = p->parent()) m = p->localMatrix().then(m);
    return m;
}

Vec3 Transform::position() const {
    float z = localPosition_.z;
    // Depth is a plain sum; the parents' scale and rotation affect x and y only.
    for (Transform* p = parent(); p; p = p->parent()) z += p->localPosition_.z;
    Affine m = worldMatrix();
    return {m.tx, m.ty, z};
}

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    if (!p) {
        setLocalPosition(world);
        return;
    }
    Vec2 local = p->inverseTransformPoint(world.xy());
    // Mirrors position(): under a parent at depth 3, a world z of 5 is stored as 2.
    setLocalPosition({local.x, local.y, world.z - p->position().z});
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) {
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
        s.z *= p->localScale_.z;
    }
    return s;
}

float Transform::rotation() const {
    float r = localRotation_;
    // Degrees add up without wrapping: 350 under a parent at 20 gives 370.
    for (Transform* p = parent(); p; p = p->parent()) r += p->localRotation_;
    return r;
}

Transform::Pose Transform::worldPose() const {
    Affine m = localMatrix();
    float r = localRotation_;
    Vec2 s{localScale_.x, localScale_.y};
    for (Transform* p = parent(); p; p = p->parent()) {
        m = p->localMatrix().then(m);
        r += p->localRotation_;
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
    }
    return {{m.tx, m.ty}, r, s};
}

Vec2 Transform::transformPoint(Vec2 local) const {
    return worldMatrix().apply(local);
}

Vec2 Transform::inverseTransformPoint(Vec2 world) const {
    return worldMatrix().inverse().apply(world);
}

}  // namespace lark
