#include "game/ui/WorldTap.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "game/core/Until.h"

namespace lm {

bool WorldTap::touchDown(float& mouseTime, lark::Vec2& vitricu) {
    if (Until::showPanel || lark::Input::isPointerOverUI()) return false;
    mouseTime = static_cast<float>(lark::Time::time());
    vitricu = lark::Input::pointerWorldPosition();
    return true;
}

bool WorldTap::touchUp(float mouseTime, lark::Vec2 vitricu) {
    if (Until::showPanel || Until::checkInstanceObj || Until::moveObj || lark::Input::isPointerOverUI())
        return false;
    // Measured with the camera as it was at touch down: the touch camera follows the finger, so the world
    // point under it hardly moves during a swipe.
    float moved = (lark::Input::pointerWorldPositionInPressView() - vitricu).length();
    float held = static_cast<float>(lark::Time::time()) - mouseTime;
    return moved < maxDistance && held < maxSeconds;
}

}  // namespace lm
