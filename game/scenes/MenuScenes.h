#pragma once

namespace lark {
class Scene;
}

namespace lm {

// The scenes around the farm: the loading bar, the main menu and the closing scene.
class LoadingScene {
public:
    LoadingScene() = delete;
    static constexpr const char* name = "Loading";
    static void build(lark::Scene& scene);
};

class MainMenuScene {
public:
    MainMenuScene() = delete;
    static constexpr const char* name = "MainMenu";
    static void build(lark::Scene& scene);
};

class ThankScene {
public:
    ThankScene() = delete;
    static constexpr const char* name = "Thank";
    static void build(lark::Scene& scene);
};

}  // namespace lm
