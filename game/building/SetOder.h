#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace lm {

// Draws an object lower on the screen in front of one higher up: a base order from the height, plus a fixed
// offset per part chosen by the tag so the parts of one object keep their stacking. A moved object is lifted
// onto the layer "move".
class SetOder : public lark::Behaviour {
public:
    int order = 0;
    bool checkMove = false;

    void start() override;
    void reloadOrder();
    void sortingLayer(const std::string& nameLayer);
    void describe(nlohmann::json& out) const override;

    // The base order of a height: y × −10 cut toward zero.
    static int orderOf(float y);
    static constexpr float moveDepth = -25;

private:
    void applyDepth();
};

}  // namespace lm
