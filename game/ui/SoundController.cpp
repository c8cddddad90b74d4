/*
 * Plays effects and music through sources held in two lists, which ensure fills when no controller
 * exists yet. awake claims the shared instance handle and start launches the bird loop. Effects,
 * bird calls included, pass through effect, which checks the index before a source is touched.
 */
#include "game/ui/SoundController.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipBank.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace lm {

void SoundController::awake() {
    if (instance && instance.get() != this) {
        // Lets start skip the bird loop if it still runs on the object being destroyed.
        duplicate_ = true;
        lark::destroy(gameObject());
        return;
    }
    instance = this;
    gameObject()->dontDestroyOnLoad();
}

void SoundController::start() {
    if (duplicate_ || birdsStarted_) return;
    birdsStarted_ = true;
    _playSoundBird();
}

void SoundController::onDestroy() {
    // A duplicate being destroyed must not clear the handle of the controller that stays.
    if (instance == this) instance.reset();
}

void SoundController::describe(nlohmann::json& out) const {
    nlohmann::json playing = nlohmann::json::array();
    for (std::size_t i = 0; i < SoundAudio.size(); ++i)
        if (SoundAudio[i] && SoundAudio[i]->isPlaying()) playing.push_back(i);
    out["playing"] = playing;
    out["music"] = !MusicAudio.empty() && MusicAudio[0] && MusicAudio[0]->isPlaying();
}

lark::AudioSource* SoundController::effect(int index, const char* operation) const {
    // A negative index, one past the end and an emptied handle all end in a log line and null, so
    // callers must test the result.
    if (index < 0 || index >= static_cast<int>(SoundAudio.size()) || !SoundAudio[index]) {
        std::cerr << operation << ": there is no sound " << index << "\n";
        return nullptr;
    }
    return SoundAudio[index].get();
}

void SoundController::_playSound(int index) {
    lark::AudioSource* source = effect(index, "_playSound");
    if (!source) return;
    // A tap sound that is still playing is not started again, so quick taps do not stack it.
    lark::AudioSource* tap = effect(0, "_playSound");
    if (tap && !tap->isPlaying()) source->play();
    // Any index but 0 plays here whatever the tap source is doing.
    if (index != 0) source->play();
}

void SoundController::_stopSound(int index) {
    if (lark::AudioSource* source = effect(index, "_stopSound")) source->stop();
}

void SoundController::_playMusicBgr(int, float volum) {
    if (MusicAudio.empty() || !MusicAudio[0]) return;
    if (!MusicAudio[0]->isPlaying()) MusicAudio[0]->play();
    // Applied even when the music already plays, so a repeated call changes the loudness without
    // restarting the track.
    MusicAudio[0]->volume = volum;
}

void SoundController::_changeSoundVolume(float vl) {
    for (auto& s : SoundAudio)
        if (s) s->volume = vl;
}

void SoundController::_changeMusicVolume(float vl) {
    for (auto& s : MusicAudio)
        if (s) s->volume = vl;
}

void SoundController::_playSoundBird() {
    startCoroutine(birdLoop());
}

// The loop has no exit, so each call of _playSoundBird adds another one; birdsStarted_ keeps start
// from doing so twice.
lark::Task SoundController::birdLoop() {
    for (;;) {
        co_await lark::wait(lark::Engine::instance()->random().range(3.0f, 5.0f));
        // If the drawn index has no source, effect logs it and the loop carries on with the next
        // wait.
        _playSound(lark::Engine::instance()->random().range(10, 18));
    }
}

void SoundController::play(int index) {
    if (instance) instance->_playSound(index);
}

SoundController* SoundController::ensure(lark::Scene& scene) {
    if (instance) return instance.get();
    lark::GameObject* obj = scene.createObject("SoundController");
    auto* controller = obj->addComponent<SoundController>();
    lark::GameObject* music = scene.createObject("music", obj);
    auto* bgr = music->addComponent<lark::AudioSource>();
    bgr->setMusic();
    bgr->loop = true;
    controller->MusicAudio.push_back(bgr);
    lark::GameObject* effects = scene.createObject("sounds", obj);
    // Sources are pushed in index order, because SoundAudio is looked up by position.
    for (int i = 0; i < lark::ClipBank::soundCount; ++i)
        controller->SoundAudio.push_back(effects->addComponent<lark::AudioSource>(i));
    return controller;
}

}  // namespace lm
