#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lark {
class GameObject;
class Text;
}  // namespace lark

namespace lm {

class HandAlongDrag;

// A world hand's moving part, the one that runs along a drag, handed over by the hand's builder.
class HandParts : public lark::Behaviour {
public:
    lark::Handle<HandAlongDrag> drag;
};

// The mentor dialog's two places for the mentor, its speech bubble and the bubble's text, handed over by
// the dialog's builder.
class MentorParts : public lark::Behaviour {
public:
    lark::Handle<lark::GameObject> mentor, mentor2;
    lark::Handle<lark::GameObject> bubble;
    lark::Handle<lark::Text> text;
};

}  // namespace lm
