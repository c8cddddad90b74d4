#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace lark {

class RectTransform;

// The root of an interface tree. A screen-space canvas covers the view (Screen's reference pixels, at least
// 960 x 720, scaled to the window) and follows the camera, so its elements have world positions under their
// screen spot; a world-space canvas is an ordinary object in the world (pop-ups above objects).
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpace, WorldSpace };
    Canvas() = default;
    explicit Canvas(RenderMode mode, std::string layer = "UI", int order = 0)
        : renderMode(mode), sortingLayerName(std::move(layer)), sortingOrder(order) {}

    RenderMode renderMode = RenderMode::ScreenSpace;
    std::string sortingLayerName = "UI";
    int sortingOrder = 0;
    // A canvas nested in another sorts with its own layer and order only when this is set.
    bool overrideSorting = false;
    // Distance in front of the camera of a screen-space canvas, in world units along z.
    float planeDistance = 1;

    bool isRootCanvas() const;
    // The canvas whose layer and order this one draws with (itself, or the nearest sorting ancestor).
    const Canvas& sortingCanvas() const;
    int sortingLayerRank() const;
    // Reference pixels across the view of a screen-space canvas.
    static Vec2 referenceSize();
    // Places a screen-space canvas under the camera at the reference scale; the frame loop calls it.
    void syncToView();
    static void syncAll();
    // Enabled canvases, in scene order.
    static std::vector<Canvas*> all();
    // The same into a list the caller keeps.
    static void allInto(std::vector<Canvas*>& out);

    // Changes whenever a canvas is enabled or disabled anywhere.
    static std::uint64_t registrySerial();

    void onEnable() override;
    void onDisable() override;
    void describe(nlohmann::json& out) const override;

private:
    // rect: the canvas's own RectTransform when already known.
    void placeOnView(RectTransform* rect = nullptr);
};

}  // namespace lark
