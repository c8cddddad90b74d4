/*
 * Mixes the game's sound from one list, voices_, that two threads share. On the main thread sync()
 * brings the list in line with the AudioSources playing now, while SDL's audio thread enters
 * through callback() and has mix() sum the voices into the output buffer. The device lock keeps
 * the two apart; with no device it does nothing and mix() can be called directly. A failure to
 * open the subsystem or the device leaves a silent object whose other methods still work.
 */
#include "engine/audio/SdlAudioOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace lark {

namespace {

// The sound libraries below SDL (ALSA's, for one) print their own lines while they probe for a device; a
// machine without a sound card would start with a screen of them. While opening, their output goes nowhere
// and our one line says what happened.
class QuietStderr {
public:
    QuietStderr() {
#if defined(__unix__) || defined(__APPLE__)
        std::cerr.flush();
        // The duplicate keeps the real stderr reachable while its descriptor points at /dev/null.
        // If either call fails the swap is skipped and the libraries' lines show as usual.
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
#endif
    }
    ~QuietStderr() {
#if defined(__unix__) || defined(__APPLE__)
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

SdlAudioOutput::SdlAudioOutput(bool openDevice) {
    if (!openDevice) return;
    int initialised;
    {
        // The block ends the redirection before the error line below is written; inside it, our
        // own message would vanish too.
        QuietStderr quiet;
        initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
    }
    if (initialised != 0) {
        std::cerr << "sound: no audio (" << SDL_GetError() << "), playing silently\n";
        return;
    }
    // Kept apart from device_ so that the destructor shuts the subsystem down even when no device
    // could be opened.
    subsystem_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::callback;
    want.userdata = this;
    // SDL converts our mono floats to whatever the device wants.
    {
        QuietStderr quiet;
        // The last 0 permits no change to the requested format, so mix() can count on mono floats
        // at sampleRate and `have` needs no check.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (device_ == 0) {
        std::cerr << "sound: no audio device (" << SDL_GetError() << "), playing silently\n";
        return;
    }
    deviceName_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    // SDL opens devices paused; callbacks begin only after this call.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    // Closing the device ends the callbacks, so nothing reads voices_ while the members are
    // destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::lock() const {
    if (device_) SDL_LockAudioDevice(device_);
}

void SdlAudioOutput::unlock() const {
    if (device_) SDL_UnlockAudioDevice(device_);
}

std::size_t SdlAudioOutput::voiceCount() const {
    lock();
    std::size_t n = voices_.size();
    unlock();
    return n;
}

// Gathers the playing sources first and takes the lock only to merge them, so the audio thread is
// not kept waiting while samples are made.
void SdlAudioOutput::sync() {
    struct Playing {
        std::shared_ptr<bool> token;
        std::uint64_t serial;
        const std::vector<float>* samples;
        double position;
        float volume;
        bool loop;
    };
    // Samples are made here, on the main thread, never in the device callback.
    std::vector<Playing> playing;
    for (AudioSource* s : AudioSource::all()) {
        if (!s || !s->isPlaying() || s->mute || !s->clip() || !s->isActiveAndEnabled()) continue;
        const std::vector<float>& samples = s->clip()->samples();
        if (samples.empty()) continue;
        playing.push_back({s->aliveToken(), s->playSerial(), &samples,
                           static_cast<double>(s->time()) * sampleRate, std::clamp(s->volume, 0.0f, 1.0f),
                           s->loop});
    }
    lock();
    for (Voice& v : voices_) v.seen = false;
    for (const Playing& p : playing) {
        // Token and serial must both agree. A source whose serial has changed gets a new voice
        // starting at its time(), and the old voice goes in the erase below.
        auto it = std::find_if(voices_.begin(), voices_.end(),
                               [&](const Voice& v) { return v.source == p.token && v.serial == p.serial; });
        if (it == voices_.end()) {
            Voice v;
            v.source = p.token;
            v.serial = p.serial;
            // A bare pointer: the clip's samples must stay alive and in place for as long as the
            // voice is listed.
            v.samples = p.samples->data();
            v.count = p.samples->size();
            v.position = std::max(0.0, p.position);
            v.volume = p.volume;
            v.loop = p.loop;
            v.seen = true;
            voices_.push_back(std::move(v));
        } else {
            // Position is left alone because mix() advances it; resetting it from the source each
            // frame would make the sound jump. A voice marked done also stays listed, so it is not
            // started again.
            it->volume = p.volume;
            it->loop = p.loop;
            it->seen = true;
        }
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.seen; }),
                  voices_.end());
    unlock();
}

void SdlAudioOutput::mix(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    for (Voice& v : voices_) {
        if (v.done || v.count == 0) continue;
        for (int i = 0; i < frames; ++i) {
            auto at = static_cast<std::size_t>(v.position);
            if (at >= v.count) {
                if (!v.loop) {
                    v.done = true;
                    break;
                }
                // Also handles a start far past the end: position 2500 in a clip of 1000 samples
                // continues at 500.
                v.position = std::fmod(v.position, static_cast<double>(v.count));
                at = static_cast<std::size_t>(v.position);
            }
            out[i] += v.samples[at] * v.volume;
            v.position += 1;
        }
    }
    // Many sounds at once must not wrap around: a soft knee keeps loud sums from clicking.
    for (int i = 0; i < frames; ++i) {
        float x = out[i];
        // Up to 0.8 a sample passes unchanged. Above it tanh squeezes the excess: a sum of 1.0
        // becomes about 0.95, and 2.0 comes out just about at 1.
        out[i] =
            std::abs(x) <= 0.8f ? x : std::copysign(0.8f + 0.2f * std::tanh((std::abs(x) - 0.8f) / 0.2f), x);
    }
}

void SdlAudioOutput::callback(void* self, Uint8* stream, int len) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    // SDL gives the length in bytes: 4096 bytes are 1024 mono frames.
    out->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

}  // namespace lark
