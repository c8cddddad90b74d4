/*
 * Declares tweens and the system that holds them while they run. Callers start one through Tween's
 * static functions and get back a Ref, which carries just an id and no pointer to the running
 * state. That state lives in the Entry objects TweenSystem owns, looked up by id through find.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace lark {

class GameObject;

enum class Ease { Linear, OutQuad, InOutQuad, OutBack };
float applyEase(Ease ease, float t);

// Eased moves and scales of an object over game time; a tween dies with its object.
class Tween {
public:
    enum class Kind { Move, LocalMove, Scale };
    struct Ref {
        std::uint64_t id = 0;
        // Returning Ref& lets settings be chained onto a new tween, as in move(obj, target,
        // 1).setDelay(0.5f).setEase(Ease::Linear).
        Ref& onComplete(std::function<void()> fn);
        Ref& setDelay(float seconds);
        Ref& setEase(Ease ease);
        void kill();
        bool isActive() const;
    };

    static Ref move(GameObject& obj, Vec3 target, float duration, Ease ease = Ease::OutQuad);
    static Ref moveLocal(GameObject& obj, Vec3 target, float duration, Ease ease = Ease::OutQuad);
    static Ref scale(GameObject& obj, Vec3 target, float duration, Ease ease = Ease::OutQuad);
    static void killAll(GameObject& obj);
};

// The list of running tweens, advanced once per frame after delayed steps.
class TweenSystem {
public:
    struct Entry {
        std::uint64_t id;
        Handle<GameObject> target;
        Tween::Kind kind;
        Vec3 from, to;
        bool started = false;
        float duration, elapsed = 0, delay = 0;
        Ease ease;
        std::function<void()> complete;
        bool dead = false;
    };
    std::uint64_t add(GameObject& obj, Tween::Kind kind, Vec3 target, float duration, Ease ease);
    Entry* find(std::uint64_t id);
    void killFor(const GameObject& obj);
    void advance(float dt);
    std::size_t count() const { return entries_.size(); }

private:
    // Each Entry has its own allocation, so a pointer to one stays good when the vector grows,
    // until that entry itself is removed.
    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t lastId_ = 0;
};

}  // namespace lark
