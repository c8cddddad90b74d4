#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lark {
class Image;
class Text;
}  // namespace lark

namespace lm {

// A shop button's name and first price (its icon and amount), handed over by the button's builder.
class ShopButtonParts : public lark::Behaviour {
public:
    lark::Handle<lark::Text> name;
    lark::Handle<lark::Image> priceIcon;
    lark::Handle<lark::Text> price;
};

}  // namespace lm
