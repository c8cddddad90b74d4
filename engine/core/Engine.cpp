/*
 * Owns the scene, modules, store and timing, and advances them all by one frame in step. The order
 * there is fixed: clocks, modules, fixed steps, first starts, updates, coroutines and tweens, late
 * updates, and last destroys, a pending scene load and the store's commit. The free functions at
 * the end reach whichever engine is current.
 */
#include "engine/core/Engine.h"

#include "engine/core/Behaviour.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/LinkService.h"
#include "engine/time/Time.h"

namespace lark {

namespace {
Engine* running = nullptr;
}

Engine::Engine() : links_(std::make_unique<SystemLinkService>()), scene_(std::make_unique<Scene>()) {
    // Engines nest: the newest is current, and its destructor hands back to the one before, so
    // they must be destroyed in reverse order.
    previous_ = running;
    running = this;
}

Engine::~Engine() {
    if (store_) store_->commit();
    // The scene goes while this engine is still current, because ~Behaviour finds the scheduler
    // through Engine::instance().
    scene_.reset();
    modules_.clear();
    running = previous_;
}

Engine* Engine::instance() {
    return running;
}

bool Engine::loadScene(const std::string& name) {
    if (!scenes_.loadNow(*scene_, name)) return false;
    for (auto& m : modules_) m->sceneLoaded();
    return true;
}

void Engine::setAnalytics(std::unique_ptr<Analytics> a) {
    analytics_ = std::move(a);
}

void Engine::setAds(std::unique_ptr<AdNetwork> ads) {
    ads_ = std::move(ads);
}

void Engine::setLinks(std::unique_ptr<LinkService> links) {
    if (links) links_ = std::move(links);
}

void Engine::step(float dt) {
    dt_ = dt;
    time_ += dt;
    ++frame_;
    clock_.tick(dt);
    scheduler_.setClock(time_, frame_);

    for (auto& m : modules_) m->beginFrame(dt);

    fixedAccumulator_ += dt;
    // Time left over is carried to the next frame: were the fixed step 0.02, a dt of 0.05 would
    // run it twice and keep 0.01. The 1e-9 lets a sum that rounding left just short still count.
    while (fixedAccumulator_ + 1e-9 >= Time::fixedDeltaTime) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        behaviours_.clear();
        scene_->collectActiveBehaviours(Scene::Pass::FixedUpdate, behaviours_);
        for (Behaviour* b : behaviours_)
            if (b->started_ && b->isActiveAndEnabled()) b->fixedUpdate();
        for (auto& m : modules_) m->fixedStep(Time::fixedDeltaTime);
    }

    // Behaviours made during the starts begin next frame, as before: the update list is taken with them.
    if (scene_->unstartedBehaviours()) {
        behaviours_.clear();
        scene_->collectActiveBehaviours(behaviours_);
        for (Behaviour* b : behaviours_)
            if (!b->started_ && b->isActiveAndEnabled()) {
                // Set before the call, so started() is already true inside start().
                b->started_ = true;
                b->start();
            }
        scene_->startsRan();
    }
    behaviours_.clear();
    scene_->collectActiveBehaviours(Scene::Pass::Update, behaviours_);
    // Checked again for each one, since an earlier update may have disabled it.
    for (Behaviour* b : behaviours_)
        if (b->started_ && b->isActiveAndEnabled()) b->update();

    scheduler_.runDue(time_, frame_);
    tweens_.advance(dt);

    behaviours_.clear();
    scene_->collectActiveBehaviours(Scene::Pass::LateUpdate, behaviours_);
    for (Behaviour* b : behaviours_)
        if (b->started_ && b->isActiveAndEnabled()) b->lateUpdate();
    for (auto& m : modules_) m->lateFrame(dt);
    behaviours_.clear();

    // Objects are removed and scenes changed only now, when the list of raw behaviour pointers has
    // been emptied.
    scene_->processDestroys(time_);
    if (!scenes_.pending().empty()) loadScene(std::string(scenes_.pending()));
    if (store_) store_->commit();
}

float Time::deltaTime() {
    return running ? running->deltaTime() : 0.0f;
}
double Time::time() {
    return running ? running->time() : 0.0;
}
std::uint64_t Time::frameCount() {
    return running ? running->frameCount() : 0;
}

GameObject* instantiate(const Prefab& prefab, Vec3 position, GameObject* parent) {
    return running->scene().instantiate(prefab, position, parent);
}
GameObject* instantiate(const Prefab& prefab, GameObject* parent) {
    return running->scene().instantiate(prefab, parent);
}
void destroy(GameObject* obj, float delaySeconds) {
    // While a scene is being torn down, its objects go with it anyway.
    if (!running || !running->hasScene()) return;
    running->scene().destroy(obj, delaySeconds);
}

}  // namespace lark
