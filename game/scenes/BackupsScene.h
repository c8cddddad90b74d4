#pragma once
#include <functional>
#include <string>

namespace lark {
class GameObject;
class Scene;
}  // namespace lark

namespace lm {

struct GamePlayBuild;
class DialogBackups;

// The backups list opened from the settings dialog, its restore confirmation and the save notice.
class BackupsScene {
public:
    BackupsScene() = delete;

    static constexpr int rowsShown = 8;

    // Needs the hub and the dialogs canvas.
    static void build(GamePlayBuild& b);
    // The same list over the main menu, where no farm runs; `closed` runs when its close button is tapped.
    // Returns the list's root, hidden.
    static lark::GameObject* buildMenu(lark::Scene& s, lark::GameObject* canvas,
                                       const std::function<void()>& closed);

private:
    static void fill(lark::Scene& s, DialogBackups* list, lark::GameObject* panel, lark::GameObject* confirm,
                     lark::GameObject* notice, const std::string& coinPicture);
};

}  // namespace lm
