#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace lark {

class Scene;

// A node of the scene: name, tag, layer, active flag, ordered children, a transform and components.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    int id() const { return id_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) {
        tag_ = std::move(t);
        ++tagSerial_;
    }
    bool compareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return active_; }
    // Kept up to date by setActive and setParent: read for every behaviour several times a frame.
    bool activeInHierarchy() const { return hierarchyActive_; }
    void setActive(bool on);

    GameObject* parent() const { return parent_; }
    // Moves this object under p (null: to the scene root), keeping its world position unless told not to.
    void setParent(GameObject* p, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int i) const;
    int siblingIndex() const;
    void setSiblingIndex(int i);
    // A descendant by a path of names relative to this object ("a/b/c").
    GameObject* find(const std::string& path) const;
    std::string path() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            raw->pointerHandlers_ = Behaviour::pointerHandlersOf<T>();
            raw->frameHandlers_ = Behaviour::frameHandlersOf<T>();
        }
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->isAlive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->isAlive()) out.push_back(t);
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Kept when the scene changes.
    void dontDestroyOnLoad() { persistent_ = true; }
    bool persistent() const { return persistent_; }
    bool destroying() const { return destroying_; }

private:
    friend class Scene;
    void attach(std::unique_ptr<Component> c);
    // Works out activeInHierarchy again for this object and, where it changed, its descendants.
    void refreshHierarchyActive();
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : getComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->template collectInChildren<T>(out, includeInactive);
    }

    inline static std::uint64_t tagSerial_ = 1;  // moved by every tag set: scenes list tagged objects again
    Scene& scene_;
    int id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool hierarchyActive_ = true;
    bool persistent_ = false;
    bool destroying_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
};

// The child of obj at index i, or null when obj is null or has no such child.
inline GameObject* childAt(GameObject* obj, int i) {
    return obj && i >= 0 && i < obj->childCount() ? obj->child(i) : nullptr;
}

}  // namespace lark
