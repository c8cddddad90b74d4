#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/SpriteRenderer.h"

namespace lm {

// Draws an object lower on the screen in front of one higher up: a base order from the height, plus a fixed
// offset per part chosen by the tag so the parts of one object keep their stacking. A moved object is lifted
// onto the layer "move".
class SetOder : public lark::Behaviour {
public:
    int order = 0;
    bool checkMove = false;
    // For the farm's fixed objects, whose other parts (the board's slips, the house's marker) were made with
    // their own orders: those parts follow the base order too, keeping the order they were made with as
    // their offset.
    bool carryOtherParts = false;

    void start() override;
    void reloadOrder();
    void sortingLayer(const std::string& nameLayer);
    void describe(nlohmann::json& out) const override;

    // The base order of a height: y × −10 cut toward zero.
    static int orderOf(float y);
    static constexpr float moveDepth = -25;

    // A part of the object with its offset; a null renderer is a part the object does not have.
    struct Part {
        lark::SpriteRenderer* sprite;
        int offset;
    };

private:
    void applyDepth();
    void carryParts(const std::vector<Part>& parts);
    std::vector<std::pair<lark::Handle<lark::SpriteRenderer>, int>> carried_;
    bool carriedKnown_ = false;
};

}  // namespace lm
