#pragma once
#include "engine/core/Behaviour.h"

namespace lark {
class GameObject;
}

namespace lm {

// One answer per dialog: from the moment a dialog's answer starts its close until the dialog is shown again,
// none of its buttons takes a tap, its background does not close it again and the back key leaves it alone.
// The dialog layer puts it on a dialog the first time that dialog is answered.
class OneAnswer : public lark::Behaviour {
public:
    // The dialog was answered: its buttons go dead until it is shown again.
    static void answer(lark::GameObject* dialog);
    // Whether dialog, or a dialog it sits in, has been answered since it was last shown.
    static bool answered(const lark::GameObject* dialog);

    void onEnable() override;

private:
    void lock(bool on);
    bool answered_ = false;
};

}  // namespace lm
