#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lm {

class OdatControll;

// The crop's touch box: passes its presses and releases on to the plot it belongs to.
class MouseDownThuhoach : public lark::Behaviour {
public:
    lark::Handle<OdatControll> odatControll;  // the plot whose ripe bubble it is

    void onMouseDown() override;
    void onMouseUp() override;
};

}  // namespace lm
