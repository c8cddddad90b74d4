#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace lark {
class Button;
class GameObject;
class Image;
class Scene;
class Slider;
class Text;
}  // namespace lark

namespace lm {

// Builds interface objects the same way across the farm scene. Positions and sizes are reference pixels;
// `anchor` is the point of the parent's rect the position is measured from ({0, 1} is the top left).
class UiBuilder {
public:
    UiBuilder() = delete;
    static constexpr lark::Vec2 center{0.5f, 0.5f};
    static constexpr lark::Vec2 topLeft{0, 1};
    static constexpr lark::Vec2 topRight{1, 1};
    static constexpr lark::Vec2 topCenter{0.5f, 1};
    static constexpr lark::Vec2 bottomRight{1, 0};
    static constexpr lark::Vec2 bottomLeft{0, 0};
    static constexpr lark::Vec2 bottomCenter{0.5f, 0};
    static constexpr lark::Vec2 right{1, 0.5f};
    // Drawing orders on the "UI" layer, back to front: the display, the cards over world objects (tool
    // popups, the time-left popup), then the dialogs, so a dialog is never drawn under a lingering card.
    static constexpr int displayOrder = 0;
    static constexpr int toolPopupOrder = 20;
    static constexpr int timePopupOrder = 25;
    static constexpr int tutorialHandOrder = 30;  // over the popups it points into, under the dialogs
    static constexpr int dialogOrder = 50;
    static constexpr int mentorOrder = 60;  // the tutorial's mentor speaks over everything of the farm
    static constexpr int devOrder = 70;
    // Room kept round a dialog's panel when a narrow window shrinks it to fit.
    static constexpr lark::Vec2 dialogMargin{40, 40};

    static lark::GameObject* screenCanvas(lark::Scene& scene, const std::string& name,
                                          const std::string& layer, int order);
    // A world-space canvas on the "UI" layer: 100 reference pixels make one world unit at scale 1.
    static lark::GameObject* worldCanvas(lark::Scene& scene, const std::string& name, lark::Vec2 size,
                                         float scale, int order);
    // An empty rect, or a full stretch over its parent when size is zero.
    static lark::GameObject* rect(lark::Scene& scene, lark::GameObject* parent, const std::string& name,
                                  lark::Vec2 anchor, lark::Vec2 pos, lark::Vec2 size);
    static lark::GameObject* stretch(lark::Scene& scene, lark::GameObject* parent, const std::string& name);
    static lark::Image* image(lark::Scene& scene, lark::GameObject* parent, const std::string& name,
                              const std::string& picture, lark::Vec2 anchor, lark::Vec2 pos, lark::Vec2 size,
                              lark::Color color = {}, bool raycast = false);
    static lark::Text* text(lark::Scene& scene, lark::GameObject* parent, const std::string& name,
                            const std::string& s, lark::Vec2 anchor, lark::Vec2 pos, lark::Vec2 size,
                            int fontSize, lark::Color color = {1, 1, 1, 1}, bool bold = false);
    // A fixed panel label in English, put into Vietnamese when it appears on a Vietnamese system.
    static lark::Text* label(lark::Scene& scene, lark::GameObject* parent, const std::string& name,
                             const std::string& english, lark::Vec2 anchor, lark::Vec2 pos, lark::Vec2 size,
                             int fontSize, lark::Color color = {1, 1, 1, 1}, bool bold = false);
    // A button drawn with a picture (or a plain rounded colour when empty) that clicks with sound 22.
    static lark::Button* button(lark::Scene& scene, lark::GameObject* parent, const std::string& name,
                                const std::string& picture, lark::Vec2 anchor, lark::Vec2 pos,
                                lark::Vec2 size, std::function<void()> onClick, lark::Color color = {});
    static lark::Slider* slider(lark::Scene& scene, lark::GameObject* parent, const std::string& name,
                                lark::Vec2 anchor, lark::Vec2 pos, lark::Vec2 size);
};

}  // namespace lm
