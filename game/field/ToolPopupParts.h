#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lark {
class Image;
class Text;
}  // namespace lark

namespace lm {

class DragLuoiliem;

// A popup with one draggable tool: the button, the tool's icon and the stock count, handed over by the
// popup's builder.
class ToolPopupParts : public lark::Behaviour {
public:
    lark::Handle<DragLuoiliem> btn;
    lark::Handle<lark::Image> icon;
    lark::Handle<lark::Text> count;
};

}  // namespace lm
