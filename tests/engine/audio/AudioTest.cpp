/*
 * Checks how an AudioSource plays along game time and what a ClipBank hands out. The source tests
 * build a one-object scene through a Harness, move time by ticking it, and read back the playing
 * state, the position and the list of sources. The bank tests work on the one shared ClipBank,
 * which keeps its last load for whatever runs next, so they load the content's sounds again once
 * they are done.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipBank.h"
#include "support/Harness.h"

using namespace lark;

namespace {

struct AudioWorld {
    Harness h;
    AudioSource* source = nullptr;
    explicit AudioWorld(int sound) {
        h.build([&](Scene& s) { source = s.createObject("sfx")->addComponent<AudioSource>(sound); });
    }
};

TEST(AudioSourceTest, playsForTheClipsLengthInGameTime) {
    AudioWorld w(7);
    float d = w.source->clip()->duration();
    ASSERT_GT(d, 0.3f);
    EXPECT_FALSE(w.source->isPlaying());
    w.source->play();
    EXPECT_TRUE(w.source->isPlaying());
    // The two ticks add up to d + 0.1, so the end of the clip falls inside the second one. The
    // assertion that d is above 0.3 keeps this first tick positive.
    w.h.tick(d - 0.1f);
    EXPECT_TRUE(w.source->isPlaying());
    w.h.tick(0.2f);
    EXPECT_FALSE(w.source->isPlaying());
}

TEST(AudioSourceTest, playAgainRestartsFromTheBeginning) {
    AudioWorld w(7);
    float d = w.source->clip()->duration();
    w.source->play();
    auto first = w.source->playSerial();
    w.h.tick(d / 2);
    EXPECT_GT(w.source->time(), d / 2 - 0.05f);
    w.source->play();
    EXPECT_NE(w.source->playSerial(), first);
    EXPECT_NEAR(w.source->time(), 0, 1e-6f);
    // By now d / 2 + 0.75 d = 1.25 d has passed since the first play, so the source still sounds
    // only if the second play went back to zero. The next tick brings the time since the restart
    // to 1.25 d and ends it.
    w.h.tick(d * 0.75f);
    EXPECT_TRUE(w.source->isPlaying()) << "the restart runs its full length again";
    w.h.tick(d * 0.5f);
    EXPECT_FALSE(w.source->isPlaying());
}

TEST(AudioSourceTest, stopLoopAndDisable) {
    AudioWorld w(0);
    w.source->play();
    w.source->stop();
    EXPECT_FALSE(w.source->isPlaying());
    w.source->setMusic();
    EXPECT_TRUE(w.source->loop);
    w.source->play();
    // Ticking one second past the clip's length leaves a looping source at most about a second
    // into a later round, whatever the length is; hence the 1.1 limit on the position.
    w.h.tick(w.source->clip()->duration() + 1);
    EXPECT_TRUE(w.source->isPlaying());
    EXPECT_LT(w.source->time(), 1.1f) << "wrapped around";
    EXPECT_EQ(AudioSource::all().size(), 1u);
    // Deactivating the object both silences the source and takes it off the list of sources.
    w.source->gameObject()->setActive(false);
    EXPECT_FALSE(w.source->isPlaying());
    EXPECT_TRUE(AudioSource::all().empty());
}

TEST(AudioSourceTest, anUnknownSoundPlaysNothing) {
    AudioWorld w(26);
    EXPECT_EQ(w.source->clip(), nullptr);
    w.source->play();
    EXPECT_FALSE(w.source->isPlaying());
}

struct BankCase {
    const char* name;
    std::string path;
};

class Banks : public ::testing::TestWithParam<BankCase> {
protected:
    // The bank is shared by the whole process, so the built-in case would otherwise leave its
    // table loaded for later tests.
    void TearDown() override { ClipBank::shared().load(std::string(LARK_CONTENT_DIR) + "/sounds.json"); }
};

// Both the content's sounds and the built-in table (used when the file is missing) must sound right.
TEST_P(Banks, everyEffectIsAShortAudibleCleanClip) {
    ClipBank& bank = ClipBank::shared();
    bank.load(GetParam().path);
    for (int i = 0; i < ClipBank::soundCount; ++i) {
        const AudioClip* clip = bank.sound(i);
        ASSERT_NE(clip, nullptr) << i;
        EXPECT_EQ(bank.find("sound" + std::to_string(i)), clip);
        const auto& s = clip->samples();
        ASSERT_FALSE(s.empty()) << i;
        EXPECT_EQ(s.size(), static_cast<size_t>(clip->duration() * AudioClip::sampleRate)) << i;
        EXPECT_LE(clip->duration(), 1.5f) << i;
        float peak = 0;
        double energy = 0;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v)) << i;
            peak = std::max(peak, std::abs(v));
            energy += v * v;
        }
        EXPECT_LE(peak, 0.9f) << "sound " << i << " would clip";
        // The root mean square weighs the whole clip, where the peak alone would accept a single
        // loud sample.
        EXPECT_GT(std::sqrt(energy / s.size()), 0.01) << "sound " << i << " is silent";
        EXPECT_LT(std::abs(s.front()) + std::abs(s.back()), 0.05f)
            << "sound " << i << " starts or ends with a click";
    }
    // Valid indices run from 0 to soundCount - 1; one step outside at either end gives null.
    EXPECT_EQ(bank.sound(-1), nullptr);
    EXPECT_EQ(bank.sound(ClipBank::soundCount), nullptr);

    const AudioClip* music = bank.music();
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(music->duration(), 20, 2);
    const auto& s = music->samples();
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 0.9f);
    // the last and first samples meet smoothly
    EXPECT_LT(std::abs(s.back() - s.front()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Banks,
                         ::testing::Values(BankCase{"content",
                                                    std::string(LARK_CONTENT_DIR) + "/sounds.json"},
                                           BankCase{"builtIn", "/nonexistent/sounds.json"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClipBankTest, soundsJsonShapesEffectsAndADamagedFileIsIgnored) {
    // The process id keeps test processes running at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("lark-sounds-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto good = dir / "sounds.json", bad = dir / "bad.json";
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // load reads it. The entry with index 99 must not keep the one with index 3 from loading.
    std::ofstream(good) << R"({"sounds": [{"index": 3, "wave": "noise", "freq": 500, "duration": 0.5},
                                          {"index": 99, "duration": 1}]})";
    std::ofstream(bad) << "{ not json";
    ClipBank& bank = ClipBank::shared();
    // A missing file selects the built-in table, which gives the reference length for sound 3.
    bank.load((dir / "missing.json").string());
    const AudioClip* before = bank.sound(3);
    float builtIn = before->duration();
    // If the built-in length were 0.5 too, the later checks could not tell the two tables apart.
    ASSERT_NE(builtIn, 0.5f);
    bank.load(good.string());
    EXPECT_FLOAT_EQ(bank.sound(3)->duration(), 0.5f);
    EXPECT_FLOAT_EQ(before->duration(), builtIn) << "a clip handed out earlier stays valid";
    EXPECT_FALSE(before->samples().empty());
    // Falls back to the built-in table; the 0.5 of the previous load does not linger.
    bank.load(bad.string());
    EXPECT_FLOAT_EQ(bank.sound(3)->duration(), builtIn);
    bank.load(std::string(LARK_CONTENT_DIR) + "/sounds.json");
    std::filesystem::remove_all(dir);
}

}  // namespace
