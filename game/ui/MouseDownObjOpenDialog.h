#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace lm {

// A world object that opens a dialog of the table when tapped.
class MouseDownObjOpenDialog : public lark::Behaviour {
public:
    float mouseTime = 0;
    lark::Vec2 vitricu;
    int idDialog = 0;

    void onMouseDown() override;
    void onMouseUp() override;
    void describe(nlohmann::json& out) const override;
};

}  // namespace lm
