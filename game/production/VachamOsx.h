#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace lm {

// A drop target of the factory dialog (the idle head display or a free waiting slot): a dragged product
// over it is queued when the warehouse holds its materials.
class VachamOsx : public lark::Behaviour {
public:
    lark::Handle<lark::GameObject> icon;  // the target's good; the target is free while it is hidden
    bool checkShowText = false;

    void onTriggerStay(lark::Collider2D& other) override;
};

}  // namespace lm
