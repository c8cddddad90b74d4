#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lark {

// The sound device: mixes every playing AudioSource at its volume, looping ones (the music) round and round.
// Without a device (servers, CI) it stays silent and the game runs on.
class SdlAudioOutput {
public:
    // openDevice false makes a mixer without a device, for tests.
    explicit SdlAudioOutput(bool openDevice = true);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool silent() const { return device_ == 0; }
    const std::string& deviceName() const { return deviceName_; }

    // Takes in the sources playing now; once per frame on the main thread.
    void sync();
    // Mixes the next frames of mono samples (what the device callback does).
    void mix(float* out, int frames);
    std::size_t voiceCount() const;

    static constexpr int sampleRate = 44100;

private:
    struct Voice {
        std::shared_ptr<bool> source;  // the source's life token: identity without a dangling pointer
        std::uint64_t serial = 0;
        const float* samples = nullptr;
        std::size_t count = 0;
        double position = 0;
        float volume = 1;
        bool loop = false;
        bool seen = false;
        bool done = false;
    };
    static void callback(void* self, Uint8* stream, int len);
    void lock() const;
    void unlock() const;

    std::vector<Voice> voices_;
    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    std::string deviceName_;
};

}  // namespace lark
