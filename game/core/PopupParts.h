#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace lark {
class Image;
class Text;
}  // namespace lark

namespace lm {

// A floating message over the farm, handed over by its builder: the world canvas that follows the zoom,
// its text, and the currency icon of a gain (the text then sits on the icon).
class MessageParts : public lark::Behaviour {
public:
    lark::Handle<lark::GameObject> canvas;
    lark::Handle<lark::Text> text;
    lark::Handle<lark::GameObject> icon;
};

// The harvest pop-up: the gained good flying to the warehouse, the experience star, and the bonus item,
// each with the object that draws its picture.
class HarvestPopupParts : public lark::Behaviour {
public:
    lark::Handle<lark::GameObject> main, exp, bonus;
    lark::Handle<lark::GameObject> mainPicture, bonusPicture;
};

// A dialog showing one of its panels at a time, by the panel's index.
class PanelsParts : public lark::Behaviour {
public:
    std::vector<lark::Handle<lark::GameObject>> panels;

    lark::GameObject* panel(int id) const {
        return id >= 0 && id < static_cast<int>(panels.size()) ? panels[id].get() : nullptr;
    }
};

}  // namespace lm
