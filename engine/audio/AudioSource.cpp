/*
 * Tracks playback as a start time in game time; isPlaying() and time() work out the state from the
 * clock when asked, so nothing needs a per-frame update. Enabling puts the source in the shared
 * list the mixer reads, and disabling stops it and takes it out.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipBank.h"
#include "engine/time/Time.h"

namespace lark {

void AudioSource::setSound(int index) {
    clip_ = ClipBank::shared().sound(index);
    if (!clip_)
        std::cerr << "AudioSource: there is no sound " << index << " (0 to " << ClipBank::soundCount - 1
                  << ")\n";
}

void AudioSource::setClip(const std::string& name) {
    clip_ = ClipBank::shared().find(name);
    if (!clip_) std::cerr << "AudioSource: there is no clip named \"" << name << "\"\n";
}

void AudioSource::setMusic() {
    clip_ = ClipBank::shared().music();
    // setSound() and setClip() leave loop alone, so it stays on after a change of clip.
    loop = true;
}

void AudioSource::play() {
    if (!clip_) return;
    playing_ = true;
    startTime_ = Time::time();
    ++serial_;
}

void AudioSource::stop() {
    playing_ = false;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip_) return false;
    return loop || Time::time() - startTime_ < clip_->duration();
}

float AudioSource::time() const {
    if (!isPlaying()) return 0;
    double t = Time::time() - startTime_;
    // A looping 20 s clip asked 45 s after play() gives 5; the duration test keeps a zero divisor
    // out of fmod.
    if (loop && clip_->duration() > 0) t = std::fmod(t, static_cast<double>(clip_->duration()));
    return static_cast<float>(t);
}

void AudioSource::onEnable() {
    all_.push_back(this);
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
    all_.erase(std::remove(all_.begin(), all_.end(), this), all_.end());
}

void AudioSource::describe(nlohmann::json& out) const {
    out["clip"] = clip_ ? clip_->name() : "";
    out["volume"] = volume;
    out["playing"] = isPlaying();
}

}  // namespace lark
