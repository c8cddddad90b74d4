#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lm {

class GameManagerControll;

// A display button that opens its dialog, keeping to the rules of the tutorial and of object placement.
class DialogControll : public lark::Behaviour {
public:
    lark::Handle<lark::GameObject> dialog;
    lark::Handle<lark::GameObject> handBtnShop;
    bool btnShop = false;
    lark::Handle<lark::GameObject> shopBtn;
    lark::Handle<GameManagerControll> gameManager;

    void enableDialog();
    void closeDialog();

private:
    void open();
};

}  // namespace lm
