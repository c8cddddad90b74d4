#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace lm {

class NhamayControll;
class OdatControll;

// One good button of a ready bubble: a tap collects for its owner. Factories and plots are linked by
// handle; the well and the pet give their collect operation when they make the bubble.
class MouseDownObjThuhoachNhamay : public lark::Behaviour {
public:
    lark::Handle<NhamayControll> nhamayControll;
    std::function<void()> giengController;
    lark::Handle<OdatControll> odatControll;
    std::function<void()> petsControll;
    int id = 0;
    float mouseTime = 0;
    lark::Vec2 vitricu;
    bool checkXeng = false;

    void onMouseDown() override;
    void onMouseUp() override;
    void describe(nlohmann::json& out) const override;
};

}  // namespace lm
