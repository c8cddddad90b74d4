/*
 * Guards a dialog against a second answer by keeping a flag on its object and switching the
 * CanvasGroup's interactable with it, so answer, onEnable and answered share one state.
 */
#include "game/ui/OneAnswer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace lm {

void OneAnswer::answer(lark::GameObject* dialog) {
    if (!dialog || dialog->destroying()) return;
    auto* one = dialog->getComponent<OneAnswer>();
    if (!one) one = dialog->addComponent<OneAnswer>();
    // Locking comes after addComponent, so an onEnable run by the add cannot undo it.
    one->lock(true);
}

bool OneAnswer::answered(const lark::GameObject* dialog) {
    for (const lark::GameObject* g = dialog; g; g = g->parent())
        if (auto* one = g->getComponent<OneAnswer>(); one && one->answered_) return true;
    return false;
}

void OneAnswer::onEnable() {
    // Shown again: a new question, so a new answer.
    lock(false);
}

void OneAnswer::lock(bool on) {
    answered_ = on;
    auto* group = gameObject()->getComponent<lark::CanvasGroup>();
    if (!group) group = gameObject()->addComponent<lark::CanvasGroup>();
    group->interactable = !on;
}

}  // namespace lm
