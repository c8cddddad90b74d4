#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace lark {

class AudioClip;

// Plays one clip at a volume. Playback is kept in game time, so headless runs know what is playing without
// a device; the audio back end mixes every playing source from its position.
class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(int soundIndex, float vol = 1) : volume(vol) { setSound(soundIndex); }

    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    void setSound(int index);  // an effect of the clip bank (0 to 25)
    void setMusic();           // the music tune, looping
    void setClip(const AudioClip* clip) { clip_ = clip; }
    void setClip(const std::string& name);  // "sound7", "music"; an unknown name is reported
    const AudioClip* clip() const { return clip_; }

    // Starts the clip from its beginning, also when it is playing already.
    void play();
    void stop();
    // Playing until the clip's duration has passed in game time (for ever when looping).
    bool isPlaying() const;
    // Seconds since play(), wrapped by the clip length when looping.
    float time() const;
    // Changes on every play(), so a mixer notices a restart.
    std::uint64_t playSerial() const { return serial_; }

    void onEnable() override;
    void onDisable() override;
    void describe(nlohmann::json& out) const override;

    // Enabled sources of the running scene (for the mixer).
    static const std::vector<AudioSource*>& all() { return all_; }

private:
    const AudioClip* clip_ = nullptr;
    bool playing_ = false;
    double startTime_ = 0;
    std::uint64_t serial_ = 0;
    static inline std::vector<AudioSource*> all_;
};

}  // namespace lark
