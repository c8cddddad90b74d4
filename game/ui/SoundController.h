#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/time/Coroutine.h"

namespace lark {
class AudioSource;
class Scene;
}  // namespace lark

namespace lm {

// Background music and the numbered sound effects, with the bird calls that run for the whole program;
// one object survives every scene change.
class SoundController : public lark::Behaviour {
public:
    static inline lark::Handle<SoundController> instance;

    std::vector<lark::Handle<lark::AudioSource>> MusicAudio;  // music sources
    std::vector<lark::Handle<lark::AudioSource>> SoundAudio;  // effect sources, by sound index

    void awake() override;
    void start() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

    void _playSound(int index);
    void _stopSound(int index);
    void _playMusicBgr(int id, float volum);
    void _changeSoundVolume(float vl);
    void _changeMusicVolume(float vl);
    void _playSoundBird();

    // Plays effect index, if the controller exists.
    static void play(int index);

    // The one controller, created once for the program with a source per effect and one for the music.
    static SoundController* ensure(lark::Scene& scene);

private:
    lark::AudioSource* effect(int index, const char* operation) const;
    lark::Task birdLoop();
    bool duplicate_ = false;
    bool birdsStarted_ = false;
};

}  // namespace lm
