#include "engine/input/TouchCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace lark {

Camera* TouchCamera::camera() const {
    return gameObject()->getComponent<Camera>();
}

void TouchCamera::setBounds(float x, float y, float width, float height) {
    boundsX = x;
    boundsY = y;
    boundsWidth = width;
    boundsHeight = height;
}

void TouchCamera::clampToLimits() {
    Camera* cam = camera();
    if (!cam) return;
    cam->orthographicSize = limitedSize(cam->orthographicSize);
    Vec2 view = cam->viewSize();
    float halfH = view.y / 2, halfW = view.x / 2;
    Vec3 p = transform().position();
    auto keep = [](float v, float lo, float width, float half) {
        if (width <= 2 * half) return lo + width / 2;
        return std::clamp(v, lo + half, lo + width - half);
    };
    p.x = keep(p.x, boundsX, boundsWidth, halfW);
    p.y = keep(p.y, boundsY, boundsHeight, halfH);
    transform().setPosition(p);
}

float TouchCamera::limitedSize(float size) const {
    // The view may not grow past the bounds, even if maxSize would allow it; its extent in world units is
    // proportional to the size, whatever the window's shape.
    Vec2 unitView = Camera::viewSize(1);
    float fit = std::min(boundsHeight / unitView.y, boundsWidth / unitView.x);
    return std::max(0.01f, std::min(std::clamp(size, minSize, maxSize), fit));
}

void TouchCamera::zoomAround(Vec2 world, Vec2 screen, float size) {
    Camera* cam = camera();
    cam->orthographicSize = limitedSize(size);
    Vec2 now = cam->screenToWorld(screen);
    Vec3 p = transform().position();
    transform().setPosition({p.x + world.x - now.x, p.y + world.y - now.y, p.z});
}

void TouchCamera::start() {
    clampToLimits();
}

void TouchCamera::onDisable() {
    panning_ = pressOnWorld_ = false;
    pinchDistance_ = 0;
}

void TouchCamera::lateUpdate() {
    Camera* cam = camera();
    if (!cam) return;
    Vec2 pos = Input::pointerPosition();
    // The interface's hit test only when a press, a held pointer, a pinch or the wheel can use it.
    bool acting =
        Input::pointerDown() || Input::pointerHeld() || Input::touchCount() >= 2 || Input::wheelDelta() != 0;
    bool overUI = acting && Input::isPointerOverUI();
    if (Input::pointerDown()) {
        pressOnWorld_ = !overUI;
        panning_ = false;
        pressScreen_ = lastScreen_ = pos;
    }
    if (!Input::pointerHeld()) {
        pressOnWorld_ = panning_ = false;
        pinchDistance_ = 0;
    }
    Vec2 last = lastScreen_;
    lastScreen_ = pos;
    if (overUI || (frozen && frozen())) return;

    bool locked = panLocked && panLocked();
    if (!locked) {
        if (Input::touchCount() >= 2) {
            Vec2 a = Input::touchPosition(0), b = Input::touchPosition(1);
            Vec2 centre = (a + b) * 0.5f;
            float d = (a - b).length();
            // The world point that was under the fingers' centre stays under it, wherever the centre goes.
            if (pinchDistance_ > 0 && d > 0)
                zoomAround(cam->screenToWorld(pinchCentre_), centre,
                           cam->orthographicSize * pinchDistance_ / d);
            pinchDistance_ = d;
            pinchCentre_ = centre;
            panning_ = false;
        } else {
            pinchDistance_ = 0;
            if (pressOnWorld_ && Input::pointerHeld()) {
                if (!panning_ && (pos - pressScreen_).length() > panThreshold) panning_ = true;
                if (panning_) {
                    Vec2 delta = cam->screenToWorld(last) - cam->screenToWorld(pos);
                    Vec3 p = transform().position();
                    transform().setPosition({p.x + delta.x, p.y + delta.y, p.z});
                }
            }
        }
        // The wheel zooms round the point under the cursor.
        if (float w = Input::wheelDelta(); w != 0)
            zoomAround(cam->screenToWorld(pos), pos, cam->orthographicSize - w * wheelZoomStep);
    }
    clampToLimits();
}

}  // namespace lark
