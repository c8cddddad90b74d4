#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace lark {

class Camera;

// Pan and zoom of the camera it sits on: one-finger drag on the world pans, pinch (round the fingers'
// centre) or the wheel (round the cursor) zooms between minSize and maxSize, and the view is kept inside
// `bounds`. Runs in lateUpdate. While the pointer is over the interface, or `frozen` answers true, it does
// nothing that frame; otherwise it pans and zooms unless `panLocked` answers true, and pulls the size and
// view back inside the limits in any case.
class TouchCamera : public Behaviour {
public:
    float minSize = 2.5f, maxSize = 7;  // orthographic size limits
    // World rect the view stays inside: x, y of the bottom-left corner, width, height.
    float boundsX = -20, boundsY = -12, boundsWidth = 40, boundsHeight = 24;
    float wheelZoomStep = 0.5f;  // orthographic size per wheel notch
    float panThreshold = 10;     // screen pixels before a press turns into a pan
    // The game's hooks: `frozen` stops everything for the frame, `panLocked` stops touch pan and zoom only.
    std::function<bool()> frozen;
    std::function<bool()> panLocked;

    void setBounds(float x, float y, float width, float height);
    bool isPanning() const { return panning_; }
    // Keeps orthographicSize within the limits and the view within bounds.
    void clampToLimits();

    void start() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    Camera* camera() const;
    float limitedSize(float size) const;
    // Sets the size and moves the view so that `world` is under `screen`.
    void zoomAround(Vec2 world, Vec2 screen, float size);
    bool panning_ = false;
    bool pressOnWorld_ = false;
    Vec2 pressScreen_;
    Vec2 lastScreen_;
    float pinchDistance_ = 0;
    Vec2 pinchCentre_;
};

}  // namespace lark
