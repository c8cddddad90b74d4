#pragma once
#include <vector>

#include "engine/core/Behaviour.h"

namespace lark {

class GameObject;

// Keeps the children of its object in the order they were shown: a child that became active since the last
// frame moves behind its siblings, so the panel shown last is drawn, and takes presses, on top of the
// others. Put it on the parent of panels that can open over one another (a canvas of dialogs).
class ShownOnTop : public Behaviour {
public:
    void start() override;
    void lateUpdate() override;
    // Raises the children shown since the last call; the frame loop calls it through lateUpdate.
    void raiseShown();

private:
    std::vector<GameObject*> shown_;  // the active children after the last call
    std::vector<GameObject*> now_;    // kept so that a frame allocates nothing
};

}  // namespace lark
