#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lm {

// A dialog's close control and background: closes the dialog unless the tutorial holds it open, and offers
// the exit dialog's confirmation.
class MouseDownCloseDialog : public lark::Behaviour {
public:
    bool checkShowPanel = false;
    bool dialogMoodat = false;
    bool dialogMoosx = false;
    bool dialogSanxuatthucan = false;
    lark::Handle<lark::GameObject> addBtn;
    // The object the close acts on; its own object when unset (a close button inside a dialog sets it).
    lark::Handle<lark::GameObject> target;

    void onEnable() override;
    void onMouseDown() override;
    void onPointerDown(lark::PointerEvent& e) override;

    void btnCloseClick();
    void btnYesExitClick();

private:
    lark::GameObject* closes() const;
};

}  // namespace lm
