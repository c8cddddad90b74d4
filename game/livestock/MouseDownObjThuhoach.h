#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace lm {

class MouseDownConvat;
class PetsControll;
class GiengController;

// The ready marker over an animal or a pet (and, until the factory bubble serves it, the well's bubble): a
// tap collects what waits.
class MouseDownObjThuhoach : public lark::Behaviour {
public:
    lark::Handle<MouseDownConvat> mouseDownConvat;
    lark::Handle<PetsControll> petsControll;
    lark::Handle<GiengController> giengController;
    float mouseTime = 0;
    lark::Vec2 vitricu;

    void onMouseDown() override;
    void onMouseUp() override;
};

}  // namespace lm
