#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace lm {

class OdatControll;

// The touch spot of a fruit tree's bubble: the water bubble opens the watering popup, the shovel bubble digs
// the withered tree out.
class MouseDownTuoinuoc : public lark::Behaviour {
public:
    lark::Handle<OdatControll> odatControll;
    bool checkXeng = false;
    float mouseTime = 0;
    lark::Vec2 vitricu;

    void onMouseDown() override;
    void onMouseUp() override;
    void describe(nlohmann::json& out) const override;
};

}  // namespace lm
