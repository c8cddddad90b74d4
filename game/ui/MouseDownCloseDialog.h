#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lm {

// A dialog's close control and background: closes the dialog unless the tutorial holds it open, and offers
// the exit dialog's confirmation.
class MouseDownCloseDialog : public lark::Behaviour {
public:
    bool checkShowPanel = false;            // what showPanel becomes after closing
    bool dialogMoodat = false;              // closes the plot-opening dialog
    bool dialogMoosx = false;               // closes the slot-purchase dialog
    bool dialogSanxuatthucan = false;       // closes the feed mill during the tutorial
    lark::Handle<lark::GameObject> addBtn;  // a button shown again on close
    // The object the close acts on; its own object when unset (a close button inside a dialog sets it).
    lark::Handle<lark::GameObject> target;  // the dialog it closes

    void onEnable() override;
    void onMouseDown() override;
    void onPointerDown(lark::PointerEvent& e) override;

    void btnCloseClick();
    void btnYesExitClick();

private:
    lark::GameObject* closes() const;
};

}  // namespace lm
