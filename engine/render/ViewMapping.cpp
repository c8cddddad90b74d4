/*
 * Each call looks up the main camera afresh and passes it the conversion; with no camera, fixed
 * defaults apply, and there both directions share one scale and undo each other.
 */
#include "engine/render/ViewMapping.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace lark {

float ViewMapping::orthographicSize() {
    Camera* cam = Camera::main();
    return cam ? cam->orthographicSize : defaultOrthographicSize;
}

float ViewMapping::pixelsPerUnit() {
    return Camera::pixelsPerUnit(orthographicSize());
}

Vec3 ViewMapping::cameraPosition() {
    Camera* cam = Camera::main();
    return cam ? cam->transform().position() : Vec3{0, 0, defaultCameraZ};
}

Vec2 ViewMapping::screenToWorld(Vec2 screen) {
    if (Camera* cam = Camera::main()) return cam->screenToWorld(screen);
    float ppu = Camera::pixelsPerUnit(defaultOrthographicSize);
    // Screen y grows downward and world y upward, hence the minus. At 50 pixels per unit, a point
    // 100 pixels right of and 50 below the centre gives (2, -1).
    return {(screen.x - Screen::width() / 2) / ppu, -(screen.y - Screen::height() / 2) / ppu};
}

Vec2 ViewMapping::worldToScreen(Vec2 world) {
    if (Camera* cam = Camera::main()) return cam->worldToScreen(world);
    float ppu = Camera::pixelsPerUnit(defaultOrthographicSize);
    return {Screen::width() / 2 + world.x * ppu, Screen::height() / 2 - world.y * ppu};
}

}  // namespace lark
