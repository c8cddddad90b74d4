#pragma once
#include "engine/input/TouchCamera.h"

namespace lm {

// The farm's pan and zoom camera: it stands still while a dialog is open and keeps from panning while a
// dialog, the seed bar or a dragged tool holds the world.
class TouchCamera : public lark::TouchCamera {
public:
    static inline bool checkCamFollow = false;

    TouchCamera();
};

}  // namespace lm
