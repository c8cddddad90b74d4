/*
 * Checks the farm's audio in a running farm: which sounds restart on request, how often birds
 * call, what survives a scene change, and how a volume travels from the store to the sources and
 * back through the settings sliders. Each fixture test starts its own farm and compares a source's
 * play serial before and after, which tells a new play from one still running. The last test uses
 * no farm: it builds three bare objects in its own engine and watches them turn or disappear as
 * frames pass.
 */
#include "game/ui/SoundController.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/core/FarmHarness.h"
#include "game/core/Until.h"
#include "game/scenes/GamePlayScene.h"
#include "game/ui/DestroyEffect.h"
#include "game/ui/DialogSetting.h"
#include "game/ui/destroyer.h"
#include "game/ui/rotatoo.h"

namespace lm {
namespace {

using test::FarmHarness;

class Sounds : public ::testing::Test {
protected:
    void SetUp() override {
        h.confirmedTutorial(4, 0);
        // Stored before the farm starts, since the tests expect the start to apply them. The two
        // values differ, so music and sound cannot be mixed up unnoticed.
        h.store().setFloat("volumemusic", 0.4f);
        h.store().setFloat("volumesound", 0.7f);
        h.startFarm();
        h.tick(1.2f);
        sound = SoundController::instance.get();
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests use
        // the pointer unchecked.
        ASSERT_NE(sound, nullptr);
    }
    lark::AudioSource& source(int i) { return *sound->SoundAudio[i]; }
    FarmHarness h;
    SoundController* sound = nullptr;
};

TEST_F(Sounds, tapSoundDoesNotStackWhileItPlays) {
    sound->_playSound(0);
    auto first = source(0).playSerial();
    EXPECT_TRUE(source(0).isPlaying());
    for (int i = 0; i < 3; ++i) {
        h.frame();
        sound->_playSound(0);
        EXPECT_EQ(source(0).playSerial(), first);
    }
    // The extra 0.05 s is three frames past the clip's end; a request made while it still played
    // would leave the serial unchanged.
    h.tick(source(0).clip()->duration() + 0.05f);
    ASSERT_FALSE(source(0).isPlaying());
    sound->_playSound(0);
    EXPECT_NE(source(0).playSerial(), first);
}

TEST_F(Sounds, otherSoundsRestartAtEachRequest) {
    sound->_playSound(0);
    sound->_playSound(1);
    auto first = source(1).playSerial();
    h.frame();
    sound->_playSound(1);
    EXPECT_NE(source(1).playSerial(), first);
    EXPECT_FLOAT_EQ(source(1).time(), 0.0f);
    sound->_stopSound(1);
    EXPECT_FALSE(source(1).isPlaying());
    // No expectation follows: for an index such as -1 the call only has to return.
    sound->_playSound(99);
    sound->_playSound(-1);
}

TEST_F(Sounds, startOfTheFarmAppliesTheStoredVolumes) {
    EXPECT_TRUE(sound->MusicAudio[0]->isPlaying());
    EXPECT_FLOAT_EQ(sound->MusicAudio[0]->volume, 0.4f);
    for (auto& s : sound->SoundAudio) EXPECT_FLOAT_EQ(s->volume, 0.7f);
}

TEST_F(Sounds, birdsCallEveryThreeToFiveSeconds) {
    auto plays = [&] {
        std::uint64_t n = 0;
        // A start of any of these eight sources raises the sum, so one number watches them all;
        // two starts in one frame count as one call.
        for (int i = 10; i <= 17; ++i) n += source(i).playSerial();
        return n;
    };
    // Frames on which some bird call started, and the longest and shortest waits between them.
    std::vector<double> calls;
    std::uint64_t last = plays();
    for (int i = 0; i < 60 * 60; ++i) {
        h.frame();
        if (std::uint64_t now = plays(); now != last) {
            calls.push_back(h.engine().time());
            last = now;
        }
    }
    // The loop covers 3600 frames, or 60 s: waits of 5 s give 60 / 5 = 12 calls, waits of 3 s give
    // 60 / 3 = 20.
    ASSERT_GE(calls.size(), 12u);
    EXPECT_LE(calls.size(), 20u);
    for (std::size_t i = 1; i < calls.size(); ++i) {
        EXPECT_GE(calls[i] - calls[i - 1], 3.0 - 1e-6);
        // A call can only start on a frame, so the upper limit has two frames of slack.
        EXPECT_LE(calls[i] - calls[i - 1], 5.0 + 2 * lark::Harness::frameSeconds);
    }
}

TEST_F(Sounds, controllerAndItsBirdsOutliveTheSceneChange) {
    h.engine().scenes().load("GamePlay");
    h.frame();
    h.frame();
    EXPECT_EQ(SoundController::instance.get(), sound);
    EXPECT_EQ(h.count("SoundController"), 1);
    std::uint64_t before = 0;
    for (int i = 10; i <= 17; ++i) before += source(i).playSerial();
    // Just over the longest wait of 5 s, so at least one call must fall inside it.
    h.tick(5.1f);
    std::uint64_t after = 0;
    for (int i = 10; i <= 17; ++i) after += source(i).playSerial();
    EXPECT_GT(after, before);
}

TEST_F(Sounds, buttonsClickWithSoundTwentyTwo) {
    h.tap("btnSetting");
    EXPECT_TRUE(source(22).isPlaying());
}

lark::Vec2 sliderPoint(lark::Slider* s, float share) {
    lark::Rect r = s->gameObject()->getComponent<lark::RectTransform>()->screenRect();
    return {r.x + r.width * share, r.y + r.height / 2};
}

TEST_F(Sounds, slidersApplyAndStoreTheVolumes) {
    h.tap("btnSetting");
    auto* setting = h.hub().dialog[GamePlayScene::settingsDialog]->getComponent<DialogSetting>();
    ASSERT_NE(setting, nullptr);
    EXPECT_FLOAT_EQ(setting->sldMusic->value(), 0.4f);
    EXPECT_FLOAT_EQ(setting->sldSound->value(), 0.7f);

    h.tapScreen(sliderPoint(setting->sldMusic.get(), 0));
    EXPECT_FLOAT_EQ(setting->sldMusic->value(), 0.0f);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_FLOAT_EQ(h.store().getFloat("volumemusic", -1), 0.0f);
    for (auto& m : sound->MusicAudio) EXPECT_FLOAT_EQ(m->volume, 0.0f);

    h.tapScreen(sliderPoint(setting->sldSound.get(), 1));
    EXPECT_FLOAT_EQ(h.store().getFloat("volumesound", -1), 1.0f);
    for (auto& s : sound->SoundAudio) EXPECT_FLOAT_EQ(s->volume, 1.0f);

    h.tap(h.hub().dialog[GamePlayScene::settingsDialog]->find("panel/btnClose"));
    h.tick(0.6f);
    // Changed while the dialog is closed, so the slider can show 0.25 only if opening reads the
    // store again.
    h.store().setFloat("volumesound", 0.25f);
    h.tap("btnSetting");
    EXPECT_FLOAT_EQ(setting->sldMusic->value(), 0.0f);
    EXPECT_FLOAT_EQ(setting->sldSound->value(), 0.25f);
}

TEST(SelfRemoving, effectsAndDestroyersGoOnTime) {
    lark::Harness h;
    lark::GameObject *eff = nullptr, *gone = nullptr, *wheel = nullptr;
    Until::onSound = false;
    h.build([&](lark::Scene& s) {
        eff = s.createObject("eff");
        auto* src = eff->addComponent<lark::AudioSource>(3);
        eff->addComponent<DestroyEffect>()->soundEff = src;
        gone = s.createObject("gone");
        gone->addComponent<destroyer>();
        wheel = s.createObject("wheel");
        wheel->addComponent<rotatoo>();
    });
    // The flag is shared by all tests, so it is turned on again once the effect has been built
    // with sound off.
    Until::onSound = true;
    // Handles turn false when their object is destroyed, where the raw pointers would dangle.
    lark::Handle<lark::GameObject> effH = eff, goneH = gone;
    EXPECT_TRUE(eff->getComponent<lark::AudioSource>()->mute);
    h.tick(10 * lark::Harness::frameSeconds);
    EXPECT_NEAR(wheel->transform().localRotation(), -10.0f, 1e-4);
    // Ten frames have passed, so this reaches 1.87 s and the next tick 2.07 s: the effect must go
    // between the two, the destroyer within the second after that.
    h.tick(1.7f);
    EXPECT_TRUE(effH);
    h.tick(0.2f);
    EXPECT_FALSE(effH);
    EXPECT_TRUE(goneH);
    h.tick(1.0f);
    EXPECT_FALSE(goneH);
}

}  // namespace
}  // namespace lm
