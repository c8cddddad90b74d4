#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace lark {

// The synthesised clips: sound effects 0 to 25 and the looping music tune "music". Shaped by
// content/sounds.json when it exists, else by a built-in table.
class ClipBank {
public:
    static constexpr int soundCount = 26;
    static ClipBank& shared();

    // Effect by sound index, or null out of range.
    const AudioClip* sound(int index) const;
    const AudioClip* music() const { return music_.get(); }
    // "sound7", "music", or null.
    const AudioClip* find(const std::string& name) const;
    // Synthesises every clip now (the audio back end at start, so nothing is made on the mixing path).
    void prepareAll() const;
    // Rebuilds from a sounds.json file (missing: the built-in table; damaged: the same, with a message).
    // Clips handed out before stay valid.
    void load(const std::string& soundsJsonPath);

private:
    ClipBank();
    std::vector<std::unique_ptr<AudioClip>> sounds_;
    std::unique_ptr<AudioClip> music_;
    std::vector<std::unique_ptr<AudioClip>> retired_;
};

}  // namespace lark
