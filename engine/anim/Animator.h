#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace lark {

class Graphic;
class SpriteRenderer;

// A small procedural motion an animation parameter can drive.
enum class Effect {
    Slide,   // moves by `offset` (true / trigger) and back (false / end of trigger)
    Bounce,  // scale pulse up by `amount`; repeats while a bool is true
    Shake,   // side-to-side wobble of `amount` world units; repeats while a bool is true
    Fade,    // alpha to `amount` (true / trigger) and back to 1 (false / end of trigger)
    Pulse    // gentle continuous scale breathing while a bool is true
};

// How far and how long an effect moves.
struct EffectSpec {
    Effect effect = Effect::Bounce;
    float duration = 0.3f;
    float amount = 0.15f;  // Bounce/Pulse: extra scale; Shake: world units; Fade: target alpha
    Vec2 offset{0, 0.3f};  // Slide
};

// Animation parameters (triggers, booleans, integers, floats) and a current state. States and transitions
// are optional; a parameter bound to an effect moves the object's transform or colour.
class Animator : public Behaviour {
public:
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool triggerSet(const std::string& name) const;
    void setBool(const std::string& name, bool v);
    bool getBool(const std::string& name) const;
    void setInteger(const std::string& name, int v);
    int getInteger(const std::string& name) const;
    void setFloat(const std::string& name, float v);
    float getFloat(const std::string& name) const;

    // States: a name and a length in seconds; the first one added is the start state.
    void addState(const std::string& name, float length = 1, bool loop = true);
    // A transition fires when its parameter condition holds: a trigger set (and consumed), a bool equal to
    // `value`, or an integer equal to `intValue`. An empty `from` means any state.
    struct Transition {
        std::string from, to, parameter;
        enum class When { Trigger, BoolIs, IntIs } when = When::Trigger;
        bool value = true;
        int intValue = 0;
        bool toPrevious = false;  // return to the state before `from` (for one-shot states)
    };
    void addTransition(Transition t);
    // From a one-shot state to `to` once the state has played its length.
    void addExitTransition(const std::string& from, const std::string& to);
    void play(const std::string& state);

    const std::string& currentStateName() const { return state_; }
    bool isInState(const std::string& name) const { return state_ == name; }
    // Time in the current state over its length (1 = played once).
    float normalizedTime() const;

    void bind(const std::string& parameter, Effect effect);
    void bind(const std::string& parameter, EffectSpec spec);

    void update() override;
    void onDisable() override;
    void describe(nlohmann::json& out) const override;

private:
    struct Running {
        std::string parameter;
        EffectSpec spec;
        float t = 0;           // into the current cycle (Bounce, Shake, Pulse)
        float level = 0;       // how far in, 0 to 1 (Slide, Fade)
        bool on = true;        // heading in (Slide, Fade)
        bool oneShot = false;  // a trigger: come back by itself
        bool repeat = false;   // a bool keeps the cycle going
        Vec2 appliedOffset;
        float appliedScale = 1;
        bool done = false;
        // A fade scales each picture's own alpha, so a half-clear dim stays half-clear when it comes back.
        bool captured = false;
        float groupBase = 1;
        std::vector<std::pair<Handle<SpriteRenderer>, float>> sprites;
        std::vector<std::pair<Handle<Graphic>, float>> graphics;
    };
    struct State {
        float length;
        bool loop;
    };
    void fire(const std::string& parameter, bool on, bool fromTrigger);
    void evaluateTransitions();
    void enter(const std::string& state);
    void step(Running& r, float dt);
    void applyOffset(Running& r, Vec2 want);
    void applyScale(Running& r, float want);
    void setAlpha(Running& r, float k);
    void clearEffects();

    std::map<std::string, bool> triggers_, bools_;
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    std::map<std::string, State> states_;
    std::vector<Transition> transitions_;
    std::multimap<std::string, EffectSpec> bindings_;
    std::vector<Running> running_;
    std::string state_, previous_;
    float stateTime_ = 0;
};

}  // namespace lark
