#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Tween.h"

namespace lark {

class Analytics;
class AdNetwork;
class LinkService;

// The running engine: one scene, its modules and services, stepped one frame at a time.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* instance();

    // One frame in the fixed order: input, fixed steps, start, update, delayed steps, tweens,
    // lateUpdate, destroys and scene loads, store commit.
    void step(float dt);

    Scene& scene() { return *scene_; }
    bool hasScene() const { return scene_ != nullptr; }
    SceneManager& scenes() { return scenes_; }
    // Builds the named scene at once (start-up); during a frame use scenes().load(name).
    bool loadScene(const std::string& name);
    Scheduler& scheduler() { return scheduler_; }
    TweenSystem& tweens() { return tweens_; }
    Clock& clock() { return clock_; }
    Random& random() { return random_; }

    KeyValueStore* store() { return store_.get(); }
    void setStore(std::unique_ptr<KeyValueStore> store) { store_ = std::move(store); }
    std::unique_ptr<KeyValueStore> takeStore() { return std::move(store_); }
    Analytics* analytics() { return analytics_.get(); }
    void setAnalytics(std::unique_ptr<Analytics> a);
    // The ad network; null when the program runs without one.
    AdNetwork* ads() { return ads_.get(); }
    void setAds(std::unique_ptr<AdNetwork> ads);
    // Opens outside links; the system browser unless replaced.
    LinkService& links() { return *links_; }
    void setLinks(std::unique_ptr<LinkService> links);

    template <class T>
    T* addModule(std::unique_ptr<T> m) {
        T* raw = m.get();
        modules_.push_back(std::move(m));
        return raw;
    }
    template <class T>
    T* module() const {
        for (auto& m : modules_)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }

    double time() const { return time_; }
    float deltaTime() const { return dt_; }
    std::uint64_t frameCount() const { return frame_; }
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    // Members are destroyed bottom-up: the scene goes first, while the scheduler and modules still exist.
    Clock clock_;
    Random random_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<AdNetwork> ads_;
    std::unique_ptr<LinkService> links_;
    Scheduler scheduler_;
    TweenSystem tweens_;
    SceneManager scenes_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::unique_ptr<Scene> scene_;
    std::vector<Behaviour*> behaviours_;
    double time_ = 0;
    float dt_ = 0;
    double fixedAccumulator_ = 0;
    std::uint64_t frame_ = 0;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

// Shorthands on the running engine's scene, as the game code uses them.
GameObject* instantiate(const Prefab& prefab, Vec3 position, GameObject* parent = nullptr);
GameObject* instantiate(const Prefab& prefab, GameObject* parent);
void destroy(GameObject* obj, float delaySeconds = 0);

}  // namespace lark
