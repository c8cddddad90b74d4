#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace lark {
class Text;
}

namespace lm {

// A seed button's parts, handed over by the seed bar's builder: the face shown once the seed is open, and
// the lock over it with its "Unlock Level" text.
class SeedButtonParts : public lark::Behaviour {
public:
    lark::Handle<lark::GameObject> face, lock;
    lark::Handle<lark::Text> lockText;
};

// A locked plot's marker, shown on the next plot of its queue to open.
class LockedPlotParts : public lark::Behaviour {
public:
    lark::Handle<lark::GameObject> marker;

    static void showMarker(lark::GameObject* lockedPlot, bool on) {
        auto* parts = lockedPlot ? lockedPlot->getComponent<LockedPlotParts>() : nullptr;
        if (parts && parts->marker) parts->marker->setActive(on);
    }
};

// The open-plot dialog's two prices.
class OpenPlotParts : public lark::Behaviour {
public:
    lark::Handle<lark::Text> coin, gem;
};

}  // namespace lm
