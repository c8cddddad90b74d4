#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace lm {

// A world object that opens a dialog of the table when tapped.
class MouseDownObjOpenDialog : public lark::Behaviour {
public:
    float mouseTime = 0;  // when the press began (tap rule)
    lark::Vec2 vitricu;   // where the press began (tap rule)
    int idDialog = 0;     // index of the dialog a tap opens

    void onMouseDown() override;
    void onMouseUp() override;
    void describe(nlohmann::json& out) const override;
};

}  // namespace lm
