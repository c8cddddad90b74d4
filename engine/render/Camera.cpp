/*
 * Converts between window pixels and world units for a view centred on the camera's position. Both
 * directions share the scale from pixelsPerUnit and flip y, because screen y grows downward and
 * world y upward.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

namespace lark {

// A camera enabled while another is main does not replace it.
void Camera::onEnable() {
    if (!main_) main_ = this;
}

// Only the main camera clears the handle, and no other enabled camera is promoted here.
void Camera::onDisable() {
    if (main_.get() == this) main_.reset();
}

float Camera::pixelsPerUnit(float size) {
    return Screen::uiScale() * Screen::referenceHeight / (2 * size);
}

Vec2 Camera::viewSize(float size) {
    float ppu = pixelsPerUnit(size);
    return {Screen::width() / ppu, Screen::height() / ppu};
}

float Camera::pixelsPerUnit() const {
    return pixelsPerUnit(orthographicSize);
}

Vec2 Camera::viewSize() const {
    return viewSize(orthographicSize);
}

Vec2 Camera::screenToWorld(Vec2 screen) const {
    Vec3 c = transform().position();
    float ppu = pixelsPerUnit();
    return {c.x + (screen.x - Screen::width() / 2) / ppu, c.y - (screen.y - Screen::height() / 2) / ppu};
}

Vec2 Camera::worldToScreen(Vec2 world) const {
    Vec3 c = transform().position();
    float ppu = pixelsPerUnit();
    return {Screen::width() / 2 + (world.x - c.x) * ppu, Screen::height() / 2 - (world.y - c.y) * ppu};
}

}  // namespace lark
