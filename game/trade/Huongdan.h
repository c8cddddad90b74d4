#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace lm {

// The order stage of the tutorial: where its hand points at the board and at the send button.
class Huongdan : public lark::Behaviour {
public:
    static inline lark::Handle<Huongdan> instance;

    lark::Handle<lark::GameObject> posOrderhd;  // over the order board in the world
    lark::Handle<lark::GameObject> posBtnSend;  // the send button of the order dialog

    void start() override;
    void onDestroy() override;
};

}  // namespace lm
