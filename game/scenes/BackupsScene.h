#pragma once

namespace lm {

struct GamePlayBuild;

// The backups list opened from the settings dialog, its restore confirmation and the save notice.
class BackupsScene {
public:
    BackupsScene() = delete;

    static constexpr int rowsShown = 8;

    // Needs the hub and the dialogs canvas.
    static void build(GamePlayBuild& b);
};

}  // namespace lm
