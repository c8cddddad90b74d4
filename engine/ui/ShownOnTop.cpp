/*
 * Compares the active children with those of the previous pass and moves newcomers to the last
 * sibling place. start() seeds the list, so children active by then are not raised.
 */
#include "engine/ui/ShownOnTop.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace lark {

void ShownOnTop::start() {
    shown_.clear();
    for (int i = 0; i < gameObject()->childCount(); ++i)
        if (GameObject* c = gameObject()->child(i); c->activeSelf()) shown_.push_back(c);
}

void ShownOnTop::lateUpdate() {
    raiseShown();
}

void ShownOnTop::raiseShown() {
    GameObject* self = gameObject();
    // Collected first, because setSiblingIndex() reorders the children being walked.
    now_.clear();
    for (int i = 0; i < self->childCount(); ++i)
        if (GameObject* c = self->child(i); c->activeSelf() && !c->destroying()) now_.push_back(c);
    // Several shown in one frame keep their order among themselves.
    for (GameObject* c : now_)
        if (std::find(shown_.begin(), shown_.end(), c) == shown_.end())
            c->setSiblingIndex(self->childCount() - 1);
    shown_.swap(now_);
}

}  // namespace lark
