/*
 * Keeps a node's place in the scene tree and its cached active flag, and reports changes to the
 * owning scene. A node is owned by its sibling list, either the parent's children_ or the scene's
 * roots_, so moving it means moving its unique_ptr. Edits update the tree and flags first, then
 * the scene's change counters, and run wake or sleep callbacks last, so those callbacks meet a
 * finished tree.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace lark {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), id_(scene.nextId()), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Handles to this object read null from here on, even while its children and components are
    // still being destroyed.
    markDead();
    children_.clear();
    components_.clear();
}

void GameObject::refreshHierarchyActive() {
    bool on = active_ && (!parent_ || parent_->hierarchyActive_);
    if (on == hierarchyActive_) return;  // the children already agree with it
    hierarchyActive_ = on;
    for (auto& c : children_) c->refreshHierarchyActive();
}

void GameObject::setActive(bool on) {
    if (active_ == on) return;
    // Switching on a child under an inactive parent leaves this value unchanged, so no callbacks
    // run.
    bool was = activeInHierarchy();
    active_ = on;
    refreshHierarchyActive();
    scene_.structureChanged();
    bool now = activeInHierarchy();
    if (was != now) scene_.activationChanged(*this, now);
}

GameObject* GameObject::child(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[i].get();
}

int GameObject::siblingIndex() const {
    auto& list = scene_.siblingsOf(const_cast<GameObject&>(*this));
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::setSiblingIndex(int i) {
    auto& list = scene_.siblingsOf(*this);
    int from = siblingIndex();
    i = std::clamp(i, 0, static_cast<int>(list.size()) - 1);
    // Already there: nothing moved, so the lists kept of the scene's shape stay good.
    if (i == from) return;
    // The index is the final position: moving A to 2 in [A, B, C] leaves [B, C], then gives [B, C,
    // A].
    auto mine = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + i, std::move(mine));
    scene_.structureChanged();
    Scene::shapeChanged();
}

void GameObject::setParent(GameObject* p, bool worldPositionStays) {
    if (p == parent_) return;
    for (GameObject* a = p; a; a = a->parent_)
        if (a == this) return;  // never under its own descendant
    Vec3 world = transform_.position();
    bool was = activeInHierarchy();
    // siblingsOf follows parent_, so the old list must be fetched before parent_ changes.
    auto& from = scene_.siblingsOf(*this);
    auto it = std::find_if(from.begin(), from.end(), [&](auto& u) { return u.get() == this; });
    std::unique_ptr<GameObject> mine = std::move(*it);
    from.erase(it);
    parent_ = p;
    transform_.parentChanged();
    refreshHierarchyActive();
    scene_.siblingsOf(*this).push_back(std::move(mine));
    scene_.structureChanged();
    Scene::shapeChanged();
    if (worldPositionStays) transform_.setPosition(world);
    bool now = activeInHierarchy();
    if (was != now) scene_.activationChanged(*this, now);
}

GameObject* GameObject::find(const std::string& path) const {
    const GameObject* at = this;
    size_t start = 0;
    // For "a/b" the first pass steps to child a, the second to its child b; a missing name sets at
    // to null and ends the loop.
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (auto& c : at->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    // refreshComponent reads the owner, so it is set first.
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    scene_.structureChanged();
    Scene::shapeChanged();
    scene_.refreshComponent(*raw);
}

}  // namespace lark
