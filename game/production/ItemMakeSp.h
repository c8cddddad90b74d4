#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/content/ItemOrder.h"

namespace lark {
class Text;
}

namespace lm {

// The info card of a recipe: the product's name, production time and stock, and each material with the
// stock the warehouse holds of it, in red when it is short.
class ItemMakeSp : public lark::Behaviour {
public:
    static constexpr std::uint32_t shortRgba = 0xFF2929FF;  // a material the warehouse is short of

    std::vector<lark::Handle<lark::GameObject>> objItemNedd;  // rows: stock text, "/quantity" text, picture
    lark::Handle<lark::Text> txtName, txtTimept, txtSlKho;
    std::string nameSp;
    int timePt = 0;
    int slKho = 0;
    std::vector<ItemOrder> itemNedd;

    void start() override;
    void show();
    void describe(nlohmann::json& out) const override;

    // The card's time: minutes and seconds without a leading zero on the seconds (125 gives 2:5).
    static std::string getFormatTime(int time);
};

}  // namespace lm
