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
    lark::Handle<OdatControll> odatControll;  // the tree it belongs to
    bool checkXeng = false;                   // the shovel bubble, not the water bubble
    float mouseTime = 0;                      // when the press began (tap rule)
    lark::Vec2 vitricu;                       // where the press began (tap rule)

    void onMouseDown() override;
    void onMouseUp() override;
    void describe(nlohmann::json& out) const override;
};

}  // namespace lm
