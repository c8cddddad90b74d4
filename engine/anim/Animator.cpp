/*
 * Runs a state machine driven by named parameters, and plays short movement, scale and alpha
 * effects bound to the same names. Setting a trigger or a changed bool first fires the bound
 * effects, then tests the transitions; update() advances the state's clock, tests the transitions
 * again and steps the running effects. Each run remembers what it has added to the transform, so
 * effects can overlap with each other and with other movement and still be taken out again.
 * Finished runs are undone before they are erased, and disabling the component undoes those still
 * under way.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace lark {

namespace {
constexpr float pi = std::numbers::pi_v<float>;
// Level effects glide towards an on or off position and can turn round midway; the others play
// timed cycles.
bool isLevelEffect(Effect e) {
    return e == Effect::Slide || e == Effect::Fade;
}
// Eases both ends of a 0 to 1 range: 0.25 gives 0.0625 * 2.5 = 0.156, while 0, 0.5 and 1 stay as
// they are.
float smooth(float x) {
    return x * x * (3 - 2 * x);
}
}  // namespace

// The trigger stays set until a transition uses it or it is reset, so it can still act in a state
// entered later. Bound effects play whether or not a transition follows.
void Animator::setTrigger(const std::string& name) {
    triggers_[name] = true;
    fire(name, true, true);
    evaluateTransitions();
}

void Animator::resetTrigger(const std::string& name) {
    triggers_[name] = false;
}

bool Animator::triggerSet(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

void Animator::setBool(const std::string& name, bool v) {
    bool& slot = bools_[name];
    // A name not seen before starts as false, so a first call with false fires no effect.
    bool changed = slot != v;
    slot = v;
    if (changed) fire(name, v, false);
    evaluateTransitions();
}

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::setInteger(const std::string& name, int v) {
    ints_[name] = v;
    evaluateTransitions();
}

int Animator::getInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

// No transitions are tested here, because their conditions read only triggers, bools and integers.
void Animator::setFloat(const std::string& name, float v) {
    floats_[name] = v;
}

float Animator::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Animator::addState(const std::string& name, float length, bool loop) {
    // A length of zero or less becomes 1, which keeps the division in normalizedTime() valid. The
    // first state added becomes the current one.
    states_[name] = {length > 0 ? length : 1, loop};
    if (state_.empty()) state_ = name;
}

void Animator::addTransition(Transition t) {
    transitions_.push_back(std::move(t));
    // The condition may hold already, so the new transition can be taken at once.
    evaluateTransitions();
}

void Animator::addExitTransition(const std::string& from, const std::string& to) {
    Transition t;
    t.from = from;
    t.to = to;
    // An empty parameter is what marks an exit transition in evaluateTransitions().
    t.parameter.clear();
    transitions_.push_back(std::move(t));
}

void Animator::play(const std::string& state) {
    if (!states_.count(state)) addState(state);
    enter(state);
}

void Animator::enter(const std::string& state) {
    previous_ = state_;
    state_ = state;
    stateTime_ = 0;
}

float Animator::normalizedTime() const {
    auto it = states_.find(state_);
    float length = it == states_.end() ? 1 : it->second.length;
    // The result is not wrapped: a state 0.5 long reads 1.5 after 0.75 seconds.
    return stateTime_ / length;
}

void Animator::evaluateTransitions() {
    // a few hops at most, so two bool transitions that undo each other cannot spin
    for (int hop = 0; hop < 8; ++hop) {
        const Transition* fired = nullptr;
        // The order of adding is the priority: the first transition that passes is taken. An empty
        // from matches any state.
        for (auto& t : transitions_) {
            if (!t.from.empty() && t.from != state_) continue;
            if (t.to == state_ && !t.toPrevious) continue;
            if (t.parameter.empty()) {
                // Entering a state sets its time to 0, so an exit transition cannot fire again in
                // the same pass.
                if (t.from.empty() || normalizedTime() < 1)
                    continue;  // exit transition: state played through
            } else if (t.when == Transition::When::Trigger) {
                if (!triggerSet(t.parameter)) continue;
                // Used up here, so one trigger drives one hop and not a chain of them.
                triggers_[t.parameter] = false;
            } else if (t.when == Transition::When::BoolIs) {
                if (getBool(t.parameter) != t.value) continue;
            } else if (getInteger(t.parameter) != t.intValue) {
                continue;
            }
            fired = &t;
            break;
        }
        if (!fired) return;
        enter(fired->toPrevious ? previous_ : fired->to);
    }
}

void Animator::bind(const std::string& parameter, Effect effect) {
    EffectSpec spec;
    spec.effect = effect;
    switch (effect) {
        case Effect::Slide:
            spec.duration = 0.25f;
            break;
        case Effect::Bounce:
            spec.duration = 0.3f;
            spec.amount = 0.15f;
            break;
        case Effect::Shake:
            spec.duration = 0.4f;
            spec.amount = 0.06f;
            break;
        case Effect::Fade:
            spec.duration = 0.25f;
            spec.amount = 0;
            break;
        case Effect::Pulse:
            spec.duration = 1.2f;
            spec.amount = 0.05f;
            break;
    }
    bind(parameter, spec);
}

void Animator::bind(const std::string& parameter, EffectSpec spec) {
    // step() divides by the duration, so it must stay above zero.
    if (spec.duration <= 0) spec.duration = 0.01f;
    bindings_.emplace(parameter, spec);
}

void Animator::fire(const std::string& parameter, bool on, bool fromTrigger) {
    auto range = bindings_.equal_range(parameter);
    for (auto it = range.first; it != range.second; ++it) {
        const EffectSpec& spec = it->second;
        // There is at most one unfinished run for a pair of parameter and effect; firing again
        // steers that run and adds no second one.
        auto run = std::find_if(running_.begin(), running_.end(), [&](const Running& r) {
            return !r.done && r.parameter == parameter && r.spec.effect == spec.effect;
        });
        if (isLevelEffect(spec.effect)) {
            if (run != running_.end()) {
                // Only the direction changes. A slide switched off at level 0.6 returns from 0.6
                // without a jump.
                run->on = on;
                run->oneShot = fromTrigger;
            } else if (on) {
                Running r;
                r.parameter = parameter;
                r.spec = spec;
                r.oneShot = fromTrigger;
                running_.push_back(r);
            }
        } else if (on) {
            if (run != running_.end()) {
                // A bool keeps the cycle repeating while it is true; a trigger restarts it from
                // the beginning and lets it play once.
                run->repeat = !fromTrigger;
                if (fromTrigger) run->t = 0;
            } else {
                Running r;
                r.parameter = parameter;
                r.spec = spec;
                r.repeat = !fromTrigger;
                running_.push_back(r);
            }
        } else if (run != running_.end()) {
            run->repeat = false;  // finish the cycle under way
        }
    }
}

// Moves by the difference between the wanted and the applied offset: with 3 applied and 5 wanted,
// x grows by 2. Movement from elsewhere is kept.
void Animator::applyOffset(Running& r, Vec2 want) {
    Vec3 p = transform().localPosition();
    transform().setLocalPosition({p.x + want.x - r.appliedOffset.x, p.y + want.y - r.appliedOffset.y, p.z});
    r.appliedOffset = want;
}

void Animator::applyScale(Running& r, float want) {
    // Scale is undone by division, so a factor of zero could not be taken back and is refused.
    if (r.appliedScale == 0 || want == 0) return;
    float f = want / r.appliedScale;
    Vec3 s = transform().localScale();
    transform().setLocalScale({s.x * f, s.y * f, s.z});
    r.appliedScale = want;
}

void Animator::setAlpha(Running& r, float k) {
    auto* group = gameObject()->getComponent<CanvasGroup>();
    // The starting alpha is read once for each run. Later calls scale that base, not the last
    // result: base 0.8 with k 0.5 gives 0.4 each frame and does not fade further.
    if (!r.captured) {
        r.captured = true;
        if (group) {
            r.groupBase = group->alpha;
        } else {
            for (auto* sr : gameObject()->getComponentsInChildren<SpriteRenderer>(true))
                r.sprites.emplace_back(sr, sr->color.a);
            for (auto* g : gameObject()->getComponentsInChildren<Graphic>(true))
                r.graphics.emplace_back(g, g->color.a);
        }
    }
    if (group) {
        group->alpha = r.groupBase * k;
        return;
    }
    for (auto& [sr, base] : r.sprites)
        if (sr) sr->color.a = base * k;
    for (auto& [g, base] : r.graphics)
        if (g) g->color.a = base * k;
}

void Animator::step(Running& r, float dt) {
    const EffectSpec& s = r.spec;
    if (isLevelEffect(s.effect)) {
        float speed = 1 / s.duration;
        if (r.on) {
            r.level = std::min(1.0f, r.level + dt * speed);
            // A trigger's run turns back at the top, so it takes about twice the duration: there
            // and back.
            if (r.level >= 1 && r.oneShot) r.on = false;
        } else {
            r.level = std::max(0.0f, r.level - dt * speed);
            if (r.level <= 0) r.done = true;
        }
        // The level moves evenly and only the output is eased. For a fade with amount 0.4, k = 0.5
        // gives an alpha factor of 0.7.
        float k = smooth(r.level);
        if (s.effect == Effect::Slide)
            applyOffset(r, s.offset * k);
        else
            setAlpha(r, 1 + (s.amount - 1) * k);
        return;
    }
    r.t += dt;
    float p = r.t / s.duration;
    if (p >= 1) {
        if (r.repeat) {
            // The remainder carries over, so the rhythm does not drift: 1.25 in a cycle of 1.2
            // continues at 0.05.
            r.t = std::fmod(r.t, s.duration);
            p = r.t / s.duration;
        } else {
            p = 1;
            r.done = true;
        }
    }
    switch (s.effect) {
        case Effect::Bounce:
            // Half a sine wave: with amount 0.15 the scale peaks at 1.15 halfway and is back at 1
            // at the end.
            applyScale(r, 1 + s.amount * std::sin(pi * p));
            break;
        case Effect::Pulse:
            applyScale(r, 1 + s.amount * 0.5f * (1 - std::cos(2 * pi * p)));
            break;
        case Effect::Shake:
            // Three full swings, shrinking to nothing as p reaches 1.
            applyOffset(r, {s.amount * std::sin(2 * pi * 3 * p) * (1 - p), 0});
            break;
        default:
            break;
    }
}

void Animator::update() {
    float dt = Time::deltaTime();
    // Time advances before the test, so an exit transition can fire in the frame in which its
    // state runs out.
    stateTime_ += dt;
    evaluateTransitions();
    for (auto& r : running_) step(r, dt);
    for (auto& r : running_)
        if (r.done) {
            // The offset and scale must come out before the run is erased, as only the run knows
            // them. A finished fade needs nothing here: its last step at level 0 already set the
            // factor to 1.
            applyOffset(r, {});
            applyScale(r, 1);
        }
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](const Running& r) { return r.done; }),
                   running_.end());
}

void Animator::clearEffects() {
    for (auto& r : running_) {
        applyOffset(r, {});
        applyScale(r, 1);
        // A fade may be stopped midway, so its base alpha has to be written back explicitly.
        if (r.spec.effect == Effect::Fade) setAlpha(r, 1);
    }
    running_.clear();
}

// States and parameters are kept. A bool that is still true does not restart its effect, since
// setBool() fires only on a change.
void Animator::onDisable() {
    clearEffects();
}

void Animator::describe(nlohmann::json& out) const {
    out["state"] = state_;
    for (auto& [name, v] : bools_) out["bools"][name] = v;
    for (auto& [name, v] : ints_) out["ints"][name] = v;
}

}  // namespace lark
