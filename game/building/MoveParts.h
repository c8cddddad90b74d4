#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lark {
class SpriteRenderer;
}  // namespace lark

namespace lm {

// The picture a moved object tints and animates: its main sprite and its shadow, handed over by the
// builder of the picture's holder.
class MoveParts : public lark::Behaviour {
public:
    lark::Handle<lark::SpriteRenderer> sprite;
    lark::Handle<lark::SpriteRenderer> shadow;
};

}  // namespace lm
