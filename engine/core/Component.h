#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Handle.h"

namespace lark {

class GameObject;
class Transform;

// A piece of behaviour or data attached to a GameObject, with the lifecycle calls every component gets.
class Behaviour;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // This component as a behaviour, or null: cheaper than a dynamic_cast in the frame's walk.
    virtual Behaviour* asBehaviour() { return nullptr; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // The class name, for the automation mode's scene listing.
    std::string typeName() const;
    // Identifying and state fields, for the automation mode.
    virtual void describe(nlohmann::json& out) const;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;
};

}  // namespace lark
