/*
 * Owns the object tree and turns changes to it into lifecycle calls. New objects and components
 * are woken at once, or queued while a build is running and woken when the outermost build ends.
 * Destroy requests wait in lists until processDestroys, which runs the callbacks, unlinks the
 * object and then frees it. Two counters keep cached lists honest: structureVersion_ guards the
 * lists of running behaviours, and the static shapeSerial_, shared by the scenes, guards lists
 * built from the tree itself. Callbacks can change the scene while it is being walked, hence the
 * index loops and handles.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace lark {

Scene::~Scene() {
    // The callbacks run for the whole tree before anything is freed, so an onDestroy can still
    // reach objects under other roots.
    for (auto& r : roots_) destroyCallbacks(*r);
    shapeChanged();
    roots_.clear();
    shapeChanged();
}

GameObject* Scene::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    // Both refreshHierarchyActive and siblingsOf read parent_, so it must be set before them.
    obj->parent_ = parent;
    raw->refreshHierarchyActive();
    siblingsOf(*raw).push_back(std::move(obj));
    structureChanged();
    shapeChanged();
    if (building_ > 0) builtRoots_.push_back(raw);
    return raw;
}

void Scene::build(const std::function<void()>& body) {
    ++building_;
    body();
    // With nested builds only the outermost one wakes objects: an inner build takes the depth from
    // 2 to 1 and returns here.
    if (--building_ > 0) return;
    // Moved out first because an awake may instantiate something, which starts a new build that
    // fills builtRoots_ again.
    auto built = std::move(builtRoots_);
    builtRoots_.clear();
    // Objects created inside a build are queued along with their parents, so one may be reached
    // twice; the flags in wake make the second visit harmless. An entry destroyed meanwhile reads
    // as null.
    for (auto& h : built)
        if (h && h->activeInHierarchy()) wakeTree(*h);
}

GameObject* Scene::instantiate(const Prefab& prefab, Vec3 position, GameObject* parent) {
    GameObject* root = nullptr;
    build([&] {
        root = prefab.build(*this);
        if (!root) return;
        // The world position is set right after, so there is no point in preserving the old one
        // across the move.
        if (parent) root->setParent(parent, false);
        root->transform().setPosition(position);
    });
    return root;
}

GameObject* Scene::instantiate(const Prefab& prefab, GameObject* parent) {
    GameObject* root = nullptr;
    build([&] {
        root = prefab.build(*this);
        if (root && parent) root->setParent(parent, false);
    });
    return root;
}

std::vector<std::unique_ptr<GameObject>>& Scene::siblingsOf(GameObject& g) {
    return g.parent_ ? g.parent_->children_ : roots_;
}

namespace {

template <class Visit>
void walkTree(GameObject& g, const Visit& visit) {
    visit(g);
    // The child count is read again on each turn, so children appended by the visitor are visited
    // too.
    for (int i = 0; i < g.childCount(); ++i) walkTree(*g.child(i), visit);
}

}  // namespace

void Scene::forEach(const std::function<void(GameObject&)>& visit) const {
    for (size_t i = 0; i < roots_.size(); ++i) walkTree(*roots_[i], visit);
}

// A path such as "UI/Panel/Title" is split into the root name "UI" and the rest, "Panel/Title",
// and further roots of the same name are tried if one lacks the rest. A plain name is searched
// depth-first. Inactive objects are not returned.
GameObject* Scene::find(const std::string& nameOrPath) const {
    auto slash = nameOrPath.find('/');
    if (slash != std::string::npos) {
        std::string first = nameOrPath.substr(0, slash);
        for (auto& r : roots_)
            if (r->name_ == first && r->activeInHierarchy()) {
                GameObject* g = r->find(nameOrPath.substr(slash + 1));
                if (g && g->activeInHierarchy()) return g;
            }
        return nullptr;
    }
    GameObject* found = nullptr;
    std::function<bool(GameObject&)> walk = [&](GameObject& g) {
        // Testing the object's own flag is enough, since the walk starts at the roots and does not
        // go below an inactive object.
        if (!g.active_) return false;
        if (g.name_ == nameOrPath) {
            found = &g;
            return true;
        }
        for (auto& c : g.children_)
            if (walk(*c)) return true;
        return false;
    };
    for (auto& r : roots_)
        if (walk(*r)) break;
    return found;
}

GameObject* Scene::findWithTag(const std::string& tag) const {
    auto all = findGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> Scene::findGameObjectsWithTag(const std::string& tag) const {
    // Games ask for tagged objects every frame: the objects of each tag are listed in tree order once per
    // change of the scene's shape or of a tag, and only whether they are active is read at each call.
    if (taggedScene_ != shapeSerial_ || taggedTags_ != GameObject::tagSerial_) {
        taggedScene_ = shapeSerial_;
        taggedTags_ = GameObject::tagSerial_;
        // Emptying the lists keeps the map's entries, so their storage is reused by the refill.
        for (auto& [name, list] : tagged_) list.clear();
        for (size_t i = 0; i < roots_.size(); ++i)
            walkTree(*roots_[i], [&](GameObject& g) { tagged_[g.tag_].push_back(&g); });
    }
    std::vector<GameObject*> out;
    auto at = tagged_.find(tag);
    if (at == tagged_.end()) return out;
    for (GameObject* g : at->second)
        if (g->activeInHierarchy()) out.push_back(g);
    return out;
}

GameObject* Scene::objectById(int id) const {
    GameObject* found = nullptr;
    for (size_t i = 0; i < roots_.size(); ++i)
        walkTree(*roots_[i], [&](GameObject& g) {
            if (g.id_ == id) found = &g;
        });
    return found;
}

// The object and its children, parents first.
void Scene::collectActiveBehaviours(const GameObject& g, std::vector<Behaviour*>& out) {
    // Stopping here also leaves out the descendants, so an active child of an inactive parent is
    // not listed.
    if (!g.active_ || g.destroying_) return;
    for (auto& c : g.components_)
        if (c->enabled_ && c->enabledCalled_)
            if (Behaviour* b = c->asBehaviour()) out.push_back(b);
    for (auto& ch : g.children_) collectActiveBehaviours(*ch, out);
}

void Scene::refreshBehaviours() {
    // collectedVersion_ starts at 0 and structureVersion_ at 1, so the first call collects.
    if (collectedVersion_ == structureVersion_) return;
    activeBehaviours_.clear();
    for (auto& r : roots_) collectActiveBehaviours(*r, activeBehaviours_);
    fixedUpdates_.clear();
    updates_.clear();
    lateUpdates_.clear();
    unstarted_ = false;
    for (Behaviour* b : activeBehaviours_) {
        if (b->handlesFrame(Behaviour::HandlesFixedUpdate)) fixedUpdates_.push_back(b);
        if (b->handlesFrame(Behaviour::HandlesUpdate)) updates_.push_back(b);
        if (b->handlesFrame(Behaviour::HandlesLateUpdate)) lateUpdates_.push_back(b);
        if (!b->started_) unstarted_ = true;
    }
    collectedVersion_ = structureVersion_;
}

void Scene::collectActiveBehaviours(std::vector<Behaviour*>& out) {
    refreshBehaviours();
    out.insert(out.end(), activeBehaviours_.begin(), activeBehaviours_.end());
}

void Scene::collectActiveBehaviours(Pass pass, std::vector<Behaviour*>& out) {
    refreshBehaviours();
    const std::vector<Behaviour*>& list = pass == Pass::FixedUpdate ? fixedUpdates_
                                          : pass == Pass::Update    ? updates_
                                                                    : lateUpdates_;
    out.insert(out.end(), list.begin(), list.end());
}

bool Scene::unstartedBehaviours() {
    refreshBehaviours();
    return unstarted_;
}

void Scene::startsRan() {
    if (collectedVersion_ != structureVersion_) return;  // listed again, and looked at again, next time
    unstarted_ = false;
    for (Behaviour* b : activeBehaviours_)
        if (!b->started_) unstarted_ = true;
}

// Calls awake once in a component's life, then onEnable if it is enabled, its object is active and
// it is not already marked. Each flag is set before its callback, so a callback that leads back
// here does not run it twice. The enabled and active states are read after awake, which may have
// changed them.
void Scene::wake(Component& c) {
    GameObject* g = c.owner_;
    if (g->destroying_ || !c.isAlive()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    if (c.enabled_ && !c.enabledCalled_ && g->activeInHierarchy()) {
        c.enabledCalled_ = true;
        structureChanged();
        c.onEnable();
    }
}

// Undoes the enable half of wake and leaves awoken_ alone, so a later wake calls onEnable but not
// awake.
void Scene::sleep(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    structureChanged();
    c.onDisable();
}

void Scene::wakeTree(GameObject& g) {
    if (!g.activeInHierarchy()) return;
    // Callbacks may add components or children, which can reallocate these vectors; indexing with
    // a fresh size stays valid where iterators would not.
    for (size_t i = 0; i < g.components_.size(); ++i) wake(*g.components_[i]);
    for (size_t i = 0; i < g.children_.size(); ++i) wakeTree(*g.children_[i]);
}

void Scene::sleepTree(GameObject& g) {
    for (size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        sleep(c);
        // Runs even for a component that was already disabled, because sleep returns early for it.
        if (auto* b = dynamic_cast<Behaviour*>(&c)) b->stopAllCoroutines();
    }
    // Children switched off themselves were put to sleep earlier, so they are skipped.
    for (size_t i = 0; i < g.children_.size(); ++i)
        if (g.children_[i]->active_) sleepTree(*g.children_[i]);
}

void Scene::refreshComponent(Component& c) {
    if (building_ > 0) {
        // Queues the owner instead of waking it, so components see the finished tree when build
        // ends.
        builtRoots_.push_back(c.owner_);
        return;
    }
    if (!c.owner_->activeInHierarchy()) return;
    if (c.enabled_)
        wake(c);
    else
        sleep(c);
}

void Scene::activationChanged(GameObject& g, bool nowActive) {
    if (building_ > 0) {
        if (nowActive)
            builtRoots_.push_back(&g);
        else
            sleepTree(g);
        return;
    }
    if (nowActive)
        wakeTree(g);
    else
        sleepTree(g);
}

void Scene::destroy(GameObject* obj, float delaySeconds) {
    if (!obj) return;
    double now = Engine::instance() ? Engine::instance()->time() : 0.0;
    // A negative delay counts as none. At time 10 a delay of 2.5 gives 12.5, and the object goes
    // in the first sweep that reaches it.
    pendingDestroys_.push_back({obj, now + std::max(0.0f, delaySeconds)});
}

void Scene::destroy(Component* component) {
    if (component) pendingComponentDestroys_.push_back(component);
}

// Works parents first and in two passes per object: every component is disabled and its coroutines
// stopped before the first onDestroy runs. Nothing is freed here.
void Scene::destroyCallbacks(GameObject& g) {
    g.destroying_ = true;
    structureChanged();
    for (size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        sleep(c);
        if (auto* b = dynamic_cast<Behaviour*>(&c)) b->stopAllCoroutines();
    }
    // A component that was never woken gets no onDestroy.
    for (size_t i = 0; i < g.components_.size(); ++i)
        if (g.components_[i]->awoken_) g.components_[i]->onDestroy();
    for (size_t i = 0; i < g.children_.size(); ++i) destroyCallbacks(*g.children_[i]);
}

void Scene::destroyNow(GameObject& g) {
    // Stops a second teardown when a callback leads back to an object already being destroyed.
    if (g.destroying_) return;
    destroyCallbacks(g);
    auto& list = siblingsOf(g);
    auto it = std::find_if(list.begin(), list.end(), [&](auto& u) { return u.get() == &g; });
    if (it == list.end()) return;
    std::unique_ptr<GameObject> doomed = std::move(*it);
    list.erase(it);
    structureChanged();
    // Out of the tree before its components go, so no list kept of the tree still holds it then.
    shapeChanged();
    doomed.reset();
    shapeChanged();
}

void Scene::processDestroys(double now) {
    for (auto& h : pendingComponentDestroys_) {
        // A component requested twice reads as null the second time, since the first request
        // erased it.
        Component* c = h.get();
        if (!c) continue;
        GameObject* g = c->owner_;
        sleep(*c);
        if (auto* b = dynamic_cast<Behaviour*>(c)) b->stopAllCoroutines();
        if (c->awoken_) c->onDestroy();
        auto it =
            std::find_if(g->components_.begin(), g->components_.end(), [&](auto& u) { return u.get() == c; });
        if (it != g->components_.end()) g->components_.erase(it);
        structureChanged();
        shapeChanged();
    }
    pendingComponentDestroys_.clear();
    // onDestroy may destroy more objects; those due now go in the same sweep
    for (bool any = true; any;) {
        any = false;
        std::vector<PendingDestroy> due;
        // Keeps requests that are alive and due later, in order; dead ones move to the tail with
        // those due. At now 5.0, a due time of 5.0 is taken and 7.5 stays. The small margin
        // absorbs rounding in the added delay.
        auto split =
            std::stable_partition(pendingDestroys_.begin(), pendingDestroys_.end(),
                                  [&](const PendingDestroy& p) { return p.object && p.due > now + 1e-9; });
        due.assign(split, pendingDestroys_.end());
        // Taken off the list before any callback runs, because onDestroy may append new requests
        // to it.
        pendingDestroys_.erase(split, pendingDestroys_.end());
        for (auto& p : due)
            if (GameObject* g = p.object.get()) {
                destroyNow(*g);
                any = true;
            }
    }
}

void Scene::clearForLoad(std::string nextName) {
    // destroyNow erases from roots_, so the targets are gathered first; handles skip those that an
    // earlier callback already removed.
    std::vector<Handle<GameObject>> doomed;
    for (auto& r : roots_)
        if (!r->persistent_) doomed.push_back(r.get());
    for (auto& h : doomed)
        if (h) destroyNow(*h);
    pendingDestroys_.clear();
    name_ = std::move(nextName);
}

}  // namespace lark
