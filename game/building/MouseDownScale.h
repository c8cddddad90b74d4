#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/time/Coroutine.h"

namespace lm {

// A touchable decoration that bounces when tapped; the pet house opens the shop's pets and the level-up
// test object gives a level and a bundle of goods.
class MouseDownScale : public lark::Behaviour {
public:
    float mouseTime = 0;                        // when the press began (tap rule)
    lark::Vec2 vitricu;                         // where the press began (tap rule)
    float scale = 1.05f;                        // bounce size
    lark::Handle<lark::GameObject> dialogShop;  // the dialog a tap opens, if any

    void onMouseDown() override;
    void onMouseUp() override;

private:
    void tapped();
    lark::Task settle();
};

}  // namespace lm
