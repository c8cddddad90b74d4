#pragma once
#include <functional>
#include <string>
#include <vector>

namespace lark {

// A sound as mono float samples at 44100 Hz, synthesised on first use; its length is known before that.
class AudioClip {
public:
    static constexpr int sampleRate = 44100;
    AudioClip(std::string name, float seconds, std::function<std::vector<float>()> synth)
        : name_(std::move(name)), seconds_(seconds), synth_(std::move(synth)) {}

    const std::string& name() const { return name_; }
    float duration() const { return seconds_; }
    // Samples in -1..1, synthesised on the first call (call it on the main thread before mixing).
    const std::vector<float>& samples() const;

private:
    std::string name_;
    float seconds_;
    std::function<std::vector<float>()> synth_;
    mutable std::vector<float> samples_;
    mutable bool made_ = false;
};

}  // namespace lark
