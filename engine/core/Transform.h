#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace lark {

class GameObject;

// Position, scale and z rotation of an object relative to its parent.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) { changed(); }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    float localRotation() const { return localRotation_; }  // degrees, counter-clockwise
    void setLocalRotation(float degrees);

    // Moves each time any transform's local values or parent change (setting a value it already has is no
    // change). Code that keeps world values read at changeSerial() s asks changedSince(s) to know whether
    // this transform or one of its parents moved since.
    static std::uint64_t changeSerial() { return changes_; }
    bool changedSince(std::uint64_t serial) const;
    // Called by the object when its parent changes.
    void parentChanged() { changed(); }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Vec3 lossyScale() const;
    float rotation() const;
    // The world position (x, y), rotation and scale (x, y) in one walk up the parents: the same values as
    // position(), rotation() and lossyScale(), for code that reads all three for many objects each step.
    struct Pose {
        Vec2 position;
        float rotation;
        Vec2 scale;
    };
    Pose worldPose() const;

    Vec2 transformPoint(Vec2 local) const;
    Vec2 inverseTransformPoint(Vec2 world) const;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

private:
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
        Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
        Affine then(const Affine& inner) const;  // this ∘ inner
        Affine inverse() const;
    };
    const Affine& localMatrix() const;
    Affine worldMatrix() const;
    void changed() {
        serial_ = ++changes_;
        localKnown_ = false;
    }

    GameObject& owner_;
    Vec3 localPosition_;
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    std::uint64_t serial_ = 0;
    // the local matrix, worked out once per change: its sine and cosine are most of a world walk
    mutable Affine local_;
    mutable bool localKnown_ = false;
    inline static std::uint64_t changes_ = 0;
};

}  // namespace lark
