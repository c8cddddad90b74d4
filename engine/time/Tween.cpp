/*
 * Moves and scales game objects over time. The factory calls queue an entry in the engine's
 * TweenSystem and return a Ref that works by id, so each later call on it looks the entry up again
 * and does nothing once the entry is gone. Each advance steps the entries by the given time,
 * writes the eased value to the transform and erases the dead ones at the end; killing only marks
 * them.
 */
#include "engine/time/Tween.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace lark {

float applyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        // Runs past the target and comes back: at t = 0.5, u is -0.5 and the result is about
        // 1.088, so callers must accept values above 1.
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

namespace {
TweenSystem& tweens() {
    return Engine::instance()->tweens();
}

Vec3 current(GameObject& g, Tween::Kind kind) {
    switch (kind) {
        case Tween::Kind::Move:
            return g.transform().position();
        case Tween::Kind::LocalMove:
            return g.transform().localPosition();
        case Tween::Kind::Scale:
            return g.transform().localScale();
    }
    return {};
}

void apply(GameObject& g, Tween::Kind kind, Vec3 v) {
    switch (kind) {
        case Tween::Kind::Move:
            g.transform().setPosition(v);
            break;
        case Tween::Kind::LocalMove:
            g.transform().setLocalPosition(v);
            break;
        case Tween::Kind::Scale:
            g.transform().setLocalScale(v);
            break;
    }
}
}  // namespace

Tween::Ref Tween::move(GameObject& obj, Vec3 target, float duration, Ease ease) {
    return {tweens().add(obj, Kind::Move, target, duration, ease)};
}
Tween::Ref Tween::moveLocal(GameObject& obj, Vec3 target, float duration, Ease ease) {
    return {tweens().add(obj, Kind::LocalMove, target, duration, ease)};
}
Tween::Ref Tween::scale(GameObject& obj, Vec3 target, float duration, Ease ease) {
    return {tweens().add(obj, Kind::Scale, target, duration, ease)};
}
void Tween::killAll(GameObject& obj) {
    tweens().killFor(obj);
}

Tween::Ref& Tween::Ref::onComplete(std::function<void()> fn) {
    if (auto* e = tweens().find(id)) e->complete = std::move(fn);
    return *this;
}
Tween::Ref& Tween::Ref::setDelay(float seconds) {
    if (auto* e = tweens().find(id)) e->delay = seconds;
    return *this;
}
Tween::Ref& Tween::Ref::setEase(Ease ease) {
    if (auto* e = tweens().find(id)) e->ease = ease;
    return *this;
}
void Tween::Ref::kill() {
    // A killed tween leaves the object where it stands and its complete callback is not called.
    if (auto* e = tweens().find(id)) e->dead = true;
}
bool Tween::Ref::isActive() const {
    auto* e = tweens().find(id);
    return e && !e->dead && e->target;
}

std::uint64_t TweenSystem::add(GameObject& obj, Tween::Kind kind, Vec3 target, float duration, Ease ease) {
    auto e = std::make_unique<Entry>();
    e->id = ++lastId_;
    e->target = &obj;
    e->kind = kind;
    e->to = target;
    // A negative duration becomes 0, which advance treats as finished on the first step after the
    // delay.
    e->duration = std::max(0.0f, duration);
    e->ease = ease;
    entries_.push_back(std::move(e));
    return lastId_;
}

TweenSystem::Entry* TweenSystem::find(std::uint64_t id) {
    for (auto& e : entries_)
        if (e->id == id) return e.get();
    return nullptr;
}

void TweenSystem::killFor(const GameObject& obj) {
    for (auto& e : entries_)
        if (e->target.get() == &obj) e->dead = true;
}

void TweenSystem::advance(float dt) {
    // Completion callbacks may add tweens; those start next frame.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        GameObject* g = e->target.get();
        if (e->dead || !g) {
            e->dead = true;
            continue;
        }
        float run = dt;
        // With a delay of 0.1 left and a dt of 0.25, delay drops to -0.15 and the tween runs for
        // 0.15 of this frame.
        if (e->delay > 0) {
            e->delay -= dt;
            if (e->delay > 0) continue;
            // only the part of the frame after the delay counts: a long frame must not end it early
            run = -e->delay;
            e->delay = 0;
        }
        if (!e->started) {
            // The start value is read only now, after the delay, so changes made to the object
            // since the tween was added are taken into account.
            e->from = current(*g, e->kind);
            e->started = true;
        }
        e->elapsed += run;
        float t = e->duration <= 0 ? 1.0f : std::min(1.0f, e->elapsed / e->duration);
        // The last step writes the target itself, so the object ends exactly there without
        // rounding from the interpolation.
        apply(*g, e->kind, t >= 1.0f ? e->to : lerp(e->from, e->to, applyEase(e->ease, t)));
        if (t >= 1.0f) {
            e->dead = true;
            if (e->complete) {
                // The entry is already dead here, so isActive is false inside the callback. The
                // callback may add tweens and make the vector reallocate; e stays valid because
                // entries live on the heap and are erased only after the loop.
                auto fn = std::move(e->complete);
                fn();
            }
        }
    }
    std::erase_if(entries_, [](auto& e) { return e->dead; });
}

}  // namespace lark
