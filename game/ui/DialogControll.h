#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lm {

class Farm;

// A display button that opens its dialog, keeping to the rules of the tutorial and of object placement.
class DialogControll : public lark::Behaviour {
public:
    lark::Handle<lark::GameObject> dialog;       // the dialog this controls
    lark::Handle<lark::GameObject> handBtnShop;  // the tutorial hand on the shop button
    bool btnShop = false;                        // the shop button belongs to this dialog
    lark::Handle<lark::GameObject> shopBtn;      // that shop button
    lark::Handle<Farm> gameManager;              // the farm scene

    void enableDialog();
    void closeDialog();

private:
    void open();
};

}  // namespace lm
