#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"

namespace lark {

class Behaviour;

// Owns the objects of the running scene and drives their lifecycle calls.
class Scene {
public:
    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    // A new empty object; while a template or scene is being built its components wake at the end.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    GameObject* instantiate(const Prefab& prefab, Vec3 position, GameObject* parent = nullptr);
    // Keeps the position the template gave its root, relative to the parent.
    GameObject* instantiate(const Prefab& prefab, GameObject* parent);

    // Builds a whole tree with lifecycle calls deferred until build() returns.
    void build(const std::function<void()>& build);

    GameObject* find(const std::string& nameOrPath) const;
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) const;
    GameObject* objectById(int id) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto& r : roots_)
            if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Visits every object, parents before children.
    void forEach(const std::function<void(GameObject&)>& visit) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // Takes effect at the end of the frame (or after the delay), children included.
    void destroy(GameObject* obj, float delaySeconds = 0);
    void destroy(Component* component);

    // Frame internals, called by the engine.
    // Appends the enabled behaviours of active objects, in tree order. The list is kept from one call to
    // the next until something changes it (structureChanged), so a quiet frame does not walk every object.
    void collectActiveBehaviours(std::vector<Behaviour*>& out);
    // The same for one per-frame call: only the behaviours whose class overrides it.
    enum class Pass { FixedUpdate, Update, LateUpdate };
    void collectActiveBehaviours(Pass pass, std::vector<Behaviour*>& out);
    // Whether a behaviour listed may still wait for its start(); startsRan() after the frame's starts.
    bool unstartedBehaviours();
    void startsRan();
    // An object was made, moved, reordered, (de)activated or destroyed, or a component added, enabled,
    // woken, put to sleep or removed: the behaviours that run are collected again.
    void structureChanged() { ++structureVersion_; }
    // Counts changes to what any scene is made of (objects made, moved, reordered or removed, components
    // added or removed; not activation): passes that keep lists of components rebuild them when it moves.
    static std::uint64_t shapeSerial() { return shapeSerial_; }
    static void shapeChanged() { ++shapeSerial_; }
    void processDestroys(double now);
    void clearForLoad(std::string nextName);
    void refreshComponent(Component& c);
    void activationChanged(GameObject& g, bool nowActive);
    int nextId() { return ++lastId_; }

private:
    friend class GameObject;
    static void collectActiveBehaviours(const GameObject& g, std::vector<Behaviour*>& out);
    void wakeTree(GameObject& g);
    void wake(Component& c);
    void sleepTree(GameObject& g);
    void sleep(Component& c);
    void destroyNow(GameObject& g);
    void destroyCallbacks(GameObject& g);
    std::vector<std::unique_ptr<GameObject>>& siblingsOf(GameObject& g);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    struct PendingDestroy {
        Handle<GameObject> object;
        double due;
    };
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<Handle<Component>> pendingComponentDestroys_;
    std::vector<Handle<GameObject>> builtRoots_;
    int building_ = 0;
    int lastId_ = 0;
    std::uint64_t structureVersion_ = 1, collectedVersion_ = 0;
    void refreshBehaviours();
    std::vector<Behaviour*> activeBehaviours_, fixedUpdates_, updates_, lateUpdates_;
    bool unstarted_ = true;
    inline static std::uint64_t shapeSerial_ = 1;
    mutable std::unordered_map<std::string, std::vector<GameObject*>> tagged_;
    mutable std::uint64_t taggedScene_ = 0, taggedTags_ = 0;
};

}  // namespace lark
