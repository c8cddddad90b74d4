#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace lark {
class Image;
class Text;
}  // namespace lark

namespace lm {

// One cell of the warehouse list: the item it shows and which way its pop-up opens.
class ItemKho : public lark::Behaviour {
public:
    int idItemkho = 0;
    bool checkLeft = false;
    lark::Vec3 posBtnKho;
    lark::Handle<lark::Image> icon;  // the item's picture, set by the cell's template
    lark::Handle<lark::Text> count;  // the stock held

    void describe(nlohmann::json& out) const override;
};

}  // namespace lm
