#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/store/MemoryStore.h"

namespace lark {

// A headless engine for tests: a MemoryStore, a fixed clock, a seed, the input and physics modules, frames at
// 60 per second, and pointer gestures aimed at world points, screen points or objects.
class Harness {
public:
    struct Options {
        std::string clock = "2026-06-01T09:00:00";
        std::uint32_t seed = 1;
        float screenWidth = 1280, screenHeight = 720;
    };
    static constexpr float frameSeconds = 1.0f / 60;

    Harness();
    explicit Harness(Options options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->scene(); }
    MemoryStore& store() { return *store_; }

    // Scenes: registered builders by name, or a one-off build; both run the lifecycle as a scene load does.
    void registerScene(const std::string& name, std::function<void(Scene&)> builder);
    bool loadScene(const std::string& name);
    void build(const std::function<void(Scene&)>& builder);
    // A main camera at (x, y, -40) with the given orthographic size.
    GameObject* addCamera(Vec2 position = {0, 0}, float orthographicSize = 5);

    // Runs whole frames of 1/60 s until `seconds` of game time have passed (at least one frame).
    void tick(float seconds);
    void frame();

    // Pointer gestures. World points go through the main camera; objects are aimed at the centre of their
    // interface rect, else of their collider, else at their position.
    void tap(Vec2 world);
    void tap(GameObject* obj);
    void tap(const std::string& nameOrPath);
    void tapScreen(Vec2 screen);
    void press(Vec2 world);
    void press(GameObject* obj);
    void pressScreen(Vec2 screen);
    void move(Vec2 world);
    void moveScreen(Vec2 screen);
    void release();
    // Press at the first point, move through the others over `seconds`, release at the last.
    void drag(const std::vector<Vec2>& worldPath, float seconds);
    void dragScreen(const std::vector<Vec2>& screenPath, float seconds);
    void holdBack(float seconds);
    void wheel(float delta);
    // Two fingers from `from` apart to `to` apart (screen pixels) around a screen centre, over `seconds`.
    void pinch(Vec2 centre, float from, float to, float seconds);

    Vec2 screenOf(GameObject* obj) const;
    Vec2 screenOf(Vec2 world) const;
    Vec2 worldOf(Vec2 screen) const;

    // Lookups over active objects.
    GameObject* find(const std::string& nameOrPath) const;
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    template <class T>
    T* findBehaviour() const {
        return engine_->scene().findObjectOfType<T>();
    }
    template <class T>
    std::vector<T*> findAll() const {
        std::vector<T*> out;
        for (auto& r : engine_->scene().roots())
            for (T* t : r->getComponentsInChildren<T>()) out.push_back(t);
        return out;
    }
    // The string of the object's Text, or of its first child's Text; empty when there is none.
    std::string textOf(GameObject* obj) const;
    std::string textOf(const std::string& nameOrPath) const;

    // Set by the drawing back end: draws the current frame to a PNG file and returns whether it worked.
    static inline std::function<bool(Engine&, const std::string&)> screenshotHook;
    bool screenshot(const std::string& file);

private:
    std::unique_ptr<Engine> engine_;
    MemoryStore* store_ = nullptr;
    Vec2 pointer_;
    bool held_ = false;
};

}  // namespace lark
