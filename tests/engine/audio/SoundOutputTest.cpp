/*
 * Checks how SdlAudioOutput turns playing sources into samples. A test sets sources playing in an
 * engine's scene, calls sync() so the mixer takes over their state, then pulls frames with mix()
 * and compares them with sums worked out by hand. Changes to a source reach the mixer at the next
 * sync, while the position inside a clip moves on with the frames mixed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/Engine.h"

namespace lark {
namespace {

// A mixer without a device, fed by sources of a running engine; the clips are steady levels, easy to sum.
class SoundOutputTest : public ::testing::Test {
protected:
    // Both clips have 44100 samples a second: 4410 for 0.1 s and 441 for 0.01 s. Sample i of the
    // ramp is i / 1000, so a mixed value tells which sample it came from.
    SoundOutputTest()
        : half_("half", 0.1f, [] { return std::vector<float>(4410, 0.5f); }), ramp_("ramp", 0.01f, [] {
              std::vector<float> v(441);
              for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(i) / 1000.0f;
              return v;
          }) {}

    AudioSource* source(const AudioClip& clip, float volume) {
        AudioSource* s = engine_.scene().createObject("speaker")->addComponent<AudioSource>();
        s->setClip(&clip);
        s->volume = volume;
        return s;
    }

    std::vector<float> mix(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames));
        mixer_.mix(out.data(), frames);
        return out;
    }

    Engine engine_;
    AudioClip half_, ramp_;
    SdlAudioOutput mixer_{false};
};

TEST_F(SoundOutputTest, PlayingSourcesAreSummedAtTheirVolumes) {
    AudioSource* a = source(half_, 0.5f);
    AudioSource* b = source(half_, 1.0f);
    AudioSource* muted = source(half_, 1.0f);
    muted->mute = true;
    source(half_, 1.0f);  // never played
    engine_.step(1.0f / 60);
    a->play();
    b->play();
    muted->play();
    mixer_.sync();
    // The muted source and the one not played take no voice.
    EXPECT_EQ(mixer_.voiceCount(), 2u);
    std::vector<float> out = mix(64);
    // 0.5 * 0.5 from a plus 0.5 * 1.0 from b: a sum of 0.75 comes through unsoftened.
    EXPECT_NEAR(out[0], 0.25f + 0.5f, 1e-5);
    EXPECT_NEAR(out[63], 0.75f, 1e-5);

    b->stop();
    mixer_.sync();
    EXPECT_NEAR(mix(8)[0], 0.25f, 1e-5);
    // A clip ends on its own, in the mixer, at its length.
    std::vector<float> rest = mix(4410);
    // The earlier calls used up 64 + 8 frames of a, so its last sample lands at index 4337 here
    // and silence follows.
    EXPECT_NEAR(rest[4410 - 64 - 8 - 1], 0.25f, 1e-5);
    EXPECT_EQ(rest[4409], 0.0f);
}

TEST_F(SoundOutputTest, LoopsWrapAndReplaysStartOver) {
    AudioSource* s = source(ramp_, 1.0f);
    s->loop = true;
    s->play();
    mixer_.sync();
    std::vector<float> out = mix(500);
    // The ramp's samples are 0 to 440, so frame 441 is sample 0 again and frame 450 is sample 9.
    EXPECT_NEAR(out[440], 0.440f, 1e-5);
    EXPECT_NEAR(out[441], 0.0f, 1e-5) << "the loop starts again";
    EXPECT_NEAR(out[450], 0.009f, 1e-5);

    s->play();  // from the beginning again
    mixer_.sync();
    // Without the restart the loop would go on at sample 59 and give 0.061 here.
    EXPECT_NEAR(mix(3)[2], 0.002f, 1e-5);

    // A source that goes away stops sounding at the next sync.
    engine_.scene().destroy(s->gameObject());
    engine_.step(1.0f / 60);
    mixer_.sync();
    EXPECT_EQ(mixer_.voiceCount(), 0u);
    EXPECT_EQ(mix(4)[0], 0.0f);
}

TEST_F(SoundOutputTest, LoudSumsAreSoftenedNotWrapped) {
    // Six clips at 0.5 sum to 3.0, which has to come out loud but within 1.0.
    for (int i = 0; i < 6; ++i) source(half_, 1.0f)->play();
    mixer_.sync();
    float peak = mix(16)[0];
    EXPECT_GT(peak, 0.8f);
    EXPECT_LE(peak, 1.0f);
}

TEST(SoundDeviceTest, NoDeviceMeansSilenceNotFailure) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because the pointer from getenv may not outlive the setenv below.
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // Lives in its own block so that the output is gone before the variable is put back.
        SdlAudioOutput out;
        EXPECT_TRUE(out.silent());
        out.sync();
    }
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace lark
