#pragma once

namespace lm {

struct GamePlayBuild;

// Achievements on the main house and the daily reward dialog.
class ProgressionScene {
public:
    ProgressionScene() = delete;

    static constexpr int achievementsDialog = 13;
    static constexpr int dailyDialog = 14;

    // Needs the hub, the display, the dialogs and the fixed buildings.
    static void build(GamePlayBuild& b);
    static void buildAchievements(GamePlayBuild& b);
    static void buildDaily(GamePlayBuild& b);
};

}  // namespace lm
