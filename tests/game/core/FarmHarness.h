#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/render/PictureLibrary.h"
#include "engine/store/MemoryStore.h"
#include "game/hub/GameManagerControll.h"
#include "game/save/PlayerPrefsController.h"
#include "game/scenes/GameScenes.h"
#include "support/Harness.h"

namespace lm::test {

// The game's own pictures, loaded once, for checks of what a frame draws.
inline const lark::PictureLibrary& gamePictures() {
    static lark::PictureLibrary* lib = [] {
        static std::ostringstream log;
        auto* l = new lark::PictureLibrary(log);
        l->loadFile(std::string(LARK_CONTENT_DIR) + "/pictures.json");
        return l;
    }();
    return *lib;
}

// The headless harness with the farm scene built from the real content.
class FarmHarness : public lark::Harness {
public:
    FarmHarness() = default;
    explicit FarmHarness(Options options) : lark::Harness(options) {}

    // A store as a finished and confirmed tutorial leaves it, at this level and experience.
    void confirmedTutorial(int level, int exp, int coins = 500) {
        store().setInt("TutCompletd", 1);
        store().setInt("firstApp0", 1);
        store().setInt("huongdan", 1);
        store().setInt("level", level);
        store().setInt("exp", exp);
        store().setInt("coin", coins);
        store().setFloat("volumemusic", 1);
        store().setFloat("volumesound", 1);
        takeTodaysDailyReward();
    }

    // Marks this month's daily reward as taken today, so the daily dialog does not cover the farm.
    void takeTodaysDailyReward() {
        lark::LocalDateTime today = engine().clock().now();
        store().setInt("daygame" + std::to_string(today.month) + std::to_string(today.year), today.day);
        // On the first of a month an untaken second slot reopens the day's claim.
        if (today.day == 1) store().setInt("ngaydanhan1", 1);
    }

    // Registers the game's scenes, loads the farm and runs its first frame.
    void startFarm(bool dev = false) {
        GameOptions options;
        options.dev = dev;
        registerGameScenes(engine().scenes(), options);
        ASSERT_TRUE(loadScene("GamePlay"));
        ASSERT_NE(PlayerPrefsController::instance.get(), nullptr);
        ASSERT_NE(GameManagerControll::instance.get(), nullptr);
        frame();
    }

    PlayerPrefsController& prefs() { return *PlayerPrefsController::instance; }
    GameManagerControll& hub() { return *GameManagerControll::instance; }

    int count(const std::string& name) const {
        int n = 0;
        engine_().scene().forEach([&](lark::GameObject& g) {
            if (g.name() == name && !g.destroying()) ++n;
        });
        return n;
    }

private:
    lark::Engine& engine_() const { return const_cast<FarmHarness*>(this)->engine(); }
};

}  // namespace lm::test
